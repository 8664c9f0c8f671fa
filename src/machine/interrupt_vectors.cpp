#include "interrupt_vectors.h"

#include "machine.h"

namespace host {

void BiosTickHandler() {
  Machine* pc = CurrentMachine();
  if (pc != nullptr && pc->Vectors.CountingTicks.load()) pc->Vectors.BiosTicks.fetch_add(1);
}

namespace {
void UnusedVector() {}
}  // namespace

void ResetVectorTable(VectorTable& table) {
  for (auto& entry : table.Entries) entry.store(&UnusedVector);
  table.Entries[TimerTickVector].store(&BiosTickHandler);
  table.BiosTicks.store(0);
  table.CountingTicks.store(true);
}

}  // namespace host
