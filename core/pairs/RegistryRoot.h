#pragma once

namespace ostrel {

// The root a registry key path is relative to. The tool only ever uses the machine's root,
// HKEY_LOCAL_MACHINE.
enum class RegistryRoot { LocalMachine };

}  // namespace ostrel
