#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/RegistryAccessor.h"

namespace ostrel::testing {

// The operations of a registry store and its accessors, as FaultInjectingStore records them.
enum class StoreOp {
  Open,             // RegistryStore::Open; argument "read" or "write"
  OpenKeyReadOnly,  // argument: the path
  OpenKey,          // argument: the path
  GetValueNames,
  GetDataInfo,  // argument: the value name
  ReadData,     // argument: the value name
  CreateKey,    // argument: the path
  WriteString,  // argument: the path, name: the value name
  WriteData,    // argument: the value name
  DeleteValue,  // argument: the path, name: the value name
  DeleteKey,    // argument: the path
  RenameKey,    // argument: the path, name: the new name
  CheckKeyWritable,  // argument: the path
  CloseKey,
  Commit,
  Release,  // the accessor was destroyed
};

const char* StoreOpName(StoreOp op);

// One call through FaultInjectingStore.
struct StoreCall {
  StoreOp op;
  std::string argument;
  std::string name;  // the value name of WriteString and DeleteValue, RenameKey's new name
  std::chrono::steady_clock::time_point at;
  bool failed = false;
};

// A registry store around a real one (the SQLite store on a temporary file, the Windows
// registry) that passes every call through and records it, except the calls chosen to fail.
//
// A chosen call fails without reaching the real store, the way the accessor interface says that
// operation fails: Open, GetValueNames, ReadData, CheckKeyWritable and Commit throw
// RegistryError; OpenKey, OpenKeyReadOnly, CreateKey, DeleteKey and RenameKey return false;
// GetDataInfo returns nullopt; WriteString and WriteData throw RegistryError "Failed to set data
// for '<name>'", DeleteValue "Failed to delete value '<name>'". With a `message`, the chosen
// call throws RegistryError(message) instead, whatever its operation (e.g. "Failed to create key
// \X" from WriteString, or a throwing GetDataInfo).
//
//   FaultInjectingStore store(real);
//   store.FailOn(StoreOp::WriteString, 3);   // the third value write from now on fails
//   WriteRegistryList(store, ...);           // throws RegistryWriteError
//   store.Calls();                            // what happened, with timestamps
//
// The store it wraps must outlive it and every accessor it hands out.
class FaultInjectingStore final : public RegistryStore {
 public:
  explicit FaultInjectingStore(RegistryStore& inner);
  ~FaultInjectingStore() override;

  // The `nth` call of `op` from now on (1: the next one) fails; with `sticky`, every later call of
  // `op` fails as well. Counting runs over all accessors. CloseKey and Release never fail.
  void FailOn(StoreOp op, int nth = 1, std::optional<std::string> message = std::nullopt,
              bool sticky = false);
  void ClearFaults();

  // Every call so far, in order.
  const std::vector<StoreCall>& Calls() const;
  // The operations of Calls(), in order.
  std::vector<StoreOp> Ops() const;
  // How many calls of `op` were made.
  int CountOf(StoreOp op) const;
  // Accessors handed out and not released yet.
  int LiveAccessors() const;
  void ClearCalls();

  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override;
  // Passed through, as everything else.
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override { return inner_.HoldWriteLock(); }
  std::optional<std::string> RefusedValue(std::string_view name,
                                          std::string_view value) const override {
    return inner_.RefusedValue(name, value);
  }
  bool ChangesShowAtCommit() const override { return inner_.ChangesShowAtCommit(); }

  struct State;

 private:
  std::shared_ptr<State> state_;
  RegistryStore& inner_;
};

}  // namespace ostrel::testing
