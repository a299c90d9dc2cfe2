/*
 * Lets a test make chosen registry calls fail and see afterwards which calls were made. Open hands
 * out accessors that share one State with the store. Apart from closing, their operations first go
 * through State::Record, which counts down the matching faults and logs the call, and then either
 * fail or go on to the wrapped accessor. Closing and releasing are logged without looking at the
 * faults. Because the state is shared, an accessor can still log its release after the store
 * object is gone.
 */
#include "tests/support/FaultInjectingStore.h"

#include <algorithm>
#include <utility>

#include "core/errors/ConfigError.h"

namespace ostrel::testing {

namespace {

// A failure still to come. Faults count independently: after FailOn(ReadData, 1) and
// FailOn(ReadData, 3) the first and third reads fail, as the first read also takes the second
// fault from 3 to 2.
struct Fault {
  StoreOp op;
  int remaining;  // calls of op still to pass before the failing one
  std::optional<std::string> message;
  bool sticky;
};

}  // namespace

struct FaultInjectingStore::State {
  std::vector<StoreCall> calls;
  std::vector<Fault> faults;
  int live = 0;

  // Records the call; true when it is to fail. A fault with a message throws here.
  bool Record(StoreOp op, std::string argument, std::string name = {}) {
    bool fails = false;
    std::optional<std::string> message;
    // Goes on after a fault has fired, so that the others for this operation count the call too.
    // If several fire at once, the last one added decides the message, even when it has none.
    for (auto fault = faults.begin(); fault != faults.end();) {
      if (fault->op != op) {
        ++fault;
        continue;
      }
      // At 1 this very call fails: a count of 3 lets two calls pass (3, 2) and fires on the third.
      if (fault->remaining > 1) {
        --fault->remaining;
        ++fault;
        continue;
      }
      fails = true;
      message = fault->message;
      // A sticky fault stays in the list with its count at 1, so it fires again on the next call.
      if (fault->sticky) {
        ++fault;
      } else {
        fault = faults.erase(fault);
      }
    }
    // Logged before the throw below, so a failing call is in the list too. `fails` covers injected
    // failures only; an error from the wrapped store leaves it false.
    calls.push_back(
        {op, std::move(argument), std::move(name), std::chrono::steady_clock::now(), fails});
    if (fails && message) throw RegistryError(*message);
    return fails;
  }
};

namespace {

class FaultInjectingAccessor final : public RegistryAccessor {
 public:
  FaultInjectingAccessor(std::unique_ptr<RegistryAccessor> inner,
                         std::shared_ptr<FaultInjectingStore::State> state)
      : inner_(std::move(inner)), state_(std::move(state)) {
    // Open passes in an accessor that is already open, so an open that throws leaves the count
    // alone.
    ++state_->live;
  }

  ~FaultInjectingAccessor() override {
    // The wrapped accessor goes first, so that the Release entry and its timestamp stand for a
    // release already completed.
    inner_.reset();
    --state_->live;
    state_->calls.push_back({StoreOp::Release, {}, {}, std::chrono::steady_clock::now(), false});
  }

  bool OpenKeyReadOnly(std::string_view path) override {
    if (state_->Record(StoreOp::OpenKeyReadOnly, std::string(path))) return false;
    return inner_->OpenKeyReadOnly(path);
  }

  bool OpenKey(std::string_view path) override {
    if (state_->Record(StoreOp::OpenKey, std::string(path))) return false;
    return inner_->OpenKey(path);
  }

  std::vector<std::string> GetValueNames() override {
    if (state_->Record(StoreOp::GetValueNames, {})) {
      throw RegistryError("Injected failure: the value names cannot be listed");
    }
    return inner_->GetValueNames();
  }

  std::optional<ValueInfo> GetDataInfo(std::string_view name) override {
    if (state_->Record(StoreOp::GetDataInfo, std::string(name))) return std::nullopt;
    return inner_->GetDataInfo(name);
  }

  std::string ReadData(std::string_view name) override {
    if (state_->Record(StoreOp::ReadData, std::string(name))) {
      throw RegistryError("Injected failure: the value '" + std::string(name) + "' cannot be read");
    }
    return inner_->ReadData(name);
  }

  bool CreateKey(std::string_view path) override {
    if (state_->Record(StoreOp::CreateKey, std::string(path))) return false;
    return inner_->CreateKey(path);
  }

  void WriteString(std::string_view path, std::string_view name, std::string_view value) override {
    // The value is not logged, only where it was to go.
    if (state_->Record(StoreOp::WriteString, std::string(path), std::string(name))) {
      throw RegistryError("Failed to set data for '" + std::string(name) + "'");
    }
    inner_->WriteString(path, name, value);
  }

  void WriteData(std::string_view name, std::uint32_t type, std::string_view data) override {
    // With no path to log, the value name is the argument here and StoreCall::name stays empty.
    if (state_->Record(StoreOp::WriteData, std::string(name))) {
      throw RegistryError("Failed to set data for '" + std::string(name) + "'");
    }
    inner_->WriteData(name, type, data);
  }

  bool DeleteValue(std::string_view path, std::string_view name) override {
    if (state_->Record(StoreOp::DeleteValue, std::string(path), std::string(name))) {
      throw RegistryError("Failed to delete value '" + std::string(name) + "'");
    }
    return inner_->DeleteValue(path, name);
  }

  bool DeleteKey(std::string_view path) override {
    if (state_->Record(StoreOp::DeleteKey, std::string(path))) return false;
    return inner_->DeleteKey(path);
  }

  bool RenameKey(std::string_view path, std::string_view newName) override {
    if (state_->Record(StoreOp::RenameKey, std::string(path), std::string(newName))) return false;
    return inner_->RenameKey(path, newName);
  }

  void CheckKeyWritable(std::string_view path) override {
    if (state_->Record(StoreOp::CheckKeyWritable, std::string(path))) {
      throw RegistryError("Injected failure: the key " + std::string(path) + " cannot be changed");
    }
    inner_->CheckKeyWritable(path);
  }

  void CloseKey() override {
    // Bypasses Record, so a fault set for CloseKey never fires and stays listed until ClearFaults.
    state_->calls.push_back({StoreOp::CloseKey, {}, {}, std::chrono::steady_clock::now(), false});
    inner_->CloseKey();
  }

  void Commit() override {
    if (state_->Record(StoreOp::Commit, {})) {
      throw RegistryError("Injected failure: the changes cannot be committed");
    }
    inner_->Commit();
  }

 private:
  std::unique_ptr<RegistryAccessor> inner_;
  std::shared_ptr<FaultInjectingStore::State> state_;
};

}  // namespace

const char* StoreOpName(StoreOp op) {
  // Without a default case, compilers that check enum switches can warn when a new StoreOp has no
  // name here.
  switch (op) {
    case StoreOp::Open: return "Open";
    case StoreOp::OpenKeyReadOnly: return "OpenKeyReadOnly";
    case StoreOp::OpenKey: return "OpenKey";
    case StoreOp::GetValueNames: return "GetValueNames";
    case StoreOp::GetDataInfo: return "GetDataInfo";
    case StoreOp::ReadData: return "ReadData";
    case StoreOp::CreateKey: return "CreateKey";
    case StoreOp::WriteString: return "WriteString";
    case StoreOp::WriteData: return "WriteData";
    case StoreOp::DeleteValue: return "DeleteValue";
    case StoreOp::DeleteKey: return "DeleteKey";
    case StoreOp::RenameKey: return "RenameKey";
    case StoreOp::CheckKeyWritable: return "CheckKeyWritable";
    case StoreOp::CloseKey: return "CloseKey";
    case StoreOp::Commit: return "Commit";
    case StoreOp::Release: return "Release";
  }
  return "?";
}

FaultInjectingStore::FaultInjectingStore(RegistryStore& inner)
    : state_(std::make_shared<State>()), inner_(inner) {}

FaultInjectingStore::~FaultInjectingStore() = default;

void FaultInjectingStore::FailOn(StoreOp op, int nth, std::optional<std::string> message,
                                 bool sticky) {
  // An `nth` below 1 is taken as 1, the next call. A further FailOn for the same operation adds a
  // fault and replaces none.
  state_->faults.push_back({op, std::max(nth, 1), std::move(message), sticky});
}

void FaultInjectingStore::ClearFaults() { state_->faults.clear(); }

// Refers to the live list: later calls append to it and ClearCalls empties it, so a test that
// needs a snapshot must copy it.
const std::vector<StoreCall>& FaultInjectingStore::Calls() const { return state_->calls; }

std::vector<StoreOp> FaultInjectingStore::Ops() const {
  std::vector<StoreOp> ops;
  for (const auto& call : state_->calls) ops.push_back(call.op);
  return ops;
}

int FaultInjectingStore::CountOf(StoreOp op) const {
  return static_cast<int>(std::count_if(state_->calls.begin(), state_->calls.end(),
                                        [op](const StoreCall& call) { return call.op == op; }));
}

int FaultInjectingStore::LiveAccessors() const { return state_->live; }

// Leaves pending faults, their counts and the number of live accessors as they are, so a test can
// drop its setup's calls midway.
void FaultInjectingStore::ClearCalls() { state_->calls.clear(); }

std::unique_ptr<RegistryAccessor> FaultInjectingStore::Open(RegistryRoot root, AccessMode mode) {
  // The access mode is logged, the root is not.
  if (state_->Record(StoreOp::Open, mode == AccessMode::Read ? "read" : "write")) {
    throw RegistryError("Injected failure: the registry cannot be opened");
  }
  return std::make_unique<FaultInjectingAccessor>(inner_.Open(root, mode), state_);
}

}  // namespace ostrel::testing
