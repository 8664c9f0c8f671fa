#pragma once
#include <string_view>

// The file list panel, its three buttons, and the status face.
enum class Face { Smiley, Frown };

void BuildFileList();
void DrawFileList();
void ShowStatusFace(Face face);
// The frown and a 22-character message in the description field, which stays
// there until the description is drawn again.
void ShowFailure(std::string_view message);
// The bodies of the up, down and select buttons, entered with the pointer
// hidden and the button released; each shows the pointer again.
void StepListUp();
void StepListDown();
void SelectListEntry();
