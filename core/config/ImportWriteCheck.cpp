/*
 * Probes, key by key, whether a worked-out import could be written, in the order in which
 * CarryOutImport saves: the data sets first, then the key of the proxy value.
 */
#include "core/config/ImportWriteCheck.h"

#include <exception>
#include <memory>

#include "core/pairs/DataSets.h"
#include "core/registry/RegistryList.h"

namespace ostrel {

void CheckImportWritable(RegistryStore& store, const ImportPlan& plan) {
  if (!plan.Changed()) return;
  try {
    // Released without a commit: nothing that opening for writing began is kept.
    const std::unique_ptr<RegistryAccessor> accessor =
        store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
    for (const DataSetImport& dataSet : plan.dataSets) {
      // An unchanged data set is skipped because the import does not save it, so a key refused
      // there must not stop the rest.
      if (dataSet.Changed()) accessor->CheckKeyWritable(dataSet.set->keyPath);
    }
    if (plan.proxy && plan.proxy->Changed()) accessor->CheckKeyWritable(kProductKeyPath);
  } catch (const std::exception& failure) {
    throw RegistryWriteFailure(failure);
  }
}

}  // namespace ostrel
