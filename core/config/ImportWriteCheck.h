#pragma once

#include "core/config/ImportPlan.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// Whether carrying `plan` out could write what it changes, asked without writing anything: the
// registry is opened for writing, as the import opens it, and each key that the plan changes is
// checked for the access that changing it needs (CheckKeyWritable). A plan that changes nothing
// passes, as its import writes nothing. Throws RegistryWriteError, as the import would fail:
// "Error writing to registry:", a CR and the store's reason. The registry stays as it was.
void CheckImportWritable(RegistryStore& store, const ImportPlan& plan);

}  // namespace ostrel
