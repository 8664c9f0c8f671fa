#include "interrupt_vectors.h"

#include "machine.h"

namespace host {

void BiosTickHandler() {
  if (Machine* pc = CurrentMachine()) pc->Vectors.BiosTicks.fetch_add(1);
}

namespace {
void UnusedVector() {}
}  // namespace

void ResetVectorTable(VectorTable& table) {
  for (auto& entry : table.Entries) entry.store(&UnusedVector);
  table.Entries[TimerTickVector].store(&BiosTickHandler);
  table.BiosTicks.store(0);
}

}  // namespace host
