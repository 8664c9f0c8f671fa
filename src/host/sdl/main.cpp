// placeholder: replaced by the SDL host work
int main() { return 0; }
