#include "core/registry/win/RegistryWriteMutex.h"

#include <aclapi.h>
#include <sddl.h>

#include "core/errors/ConfigError.h"
#include "core/text/win/WideText.h"

namespace ostrel::win {

namespace {

constexpr wchar_t kNamespace[] = L"OstrelAdmin";

// Only the administrators and the system may open the namespace and the mutex.
constexpr wchar_t kAdministratorsOnly[] = L"D:(A;;GA;;;BA)(A;;GA;;;SY)";

std::string Seconds(std::chrono::milliseconds wait) {
  return std::to_string((wait.count() + 500) / 1000) + " seconds";
}

[[noreturn]] void Fail(const std::string& what, DWORD error) {
  throw RegistryError(what + " (error " + std::to_string(error) + ")");
}

// Security attributes from an SDDL text, freed when this object goes away.
class SecurityAttributes {
 public:
  explicit SecurityAttributes(const wchar_t* sddl) {
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            sddl, SDDL_REVISION_1, &attributes_.lpSecurityDescriptor, nullptr)) {
      Fail("Cannot describe who may take the registry's write lock", ::GetLastError());
    }
  }
  ~SecurityAttributes() { ::LocalFree(attributes_.lpSecurityDescriptor); }
  SecurityAttributes(const SecurityAttributes&) = delete;
  SecurityAttributes& operator=(const SecurityAttributes&) = delete;
  SECURITY_ATTRIBUTES* Get() { return &attributes_; }

 private:
  SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  BYTE known[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof known;
  return ::CreateWellKnownSid(type, nullptr, known, &size) && ::EqualSid(sid, known);
}

// Whether the object's owner is this user (or a group of this user's), the administrators or
// the system: anyone else may have made it to hold the name.
bool OwnedByAdministrators(HANDLE object) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  BOOL mine = FALSE;
  const bool trusted = (::CheckTokenMembership(nullptr, owner, &mine) && mine) ||
                       IsWellKnown(owner, WinBuiltinAdministratorsSid) ||
                       IsWellKnown(owner, WinLocalSystemSid);
  ::LocalFree(descriptor);
  return trusted;
}

// The boundary of the lock's namespace: the Administrators group. Null where the system has no
// private namespaces.
HANDLE AdministratorsBoundary() {
  HANDLE boundary = ::CreateBoundaryDescriptorW(kNamespace, 0);
  if (boundary == nullptr) return nullptr;
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
      !::AddSIDToBoundaryDescriptor(&boundary, administrators)) {
    const DWORD error = ::GetLastError();
    ::DeleteBoundaryDescriptor(boundary);
    Fail("Cannot make the boundary of the registry's write lock", error);
  }
  return boundary;
}

}  // namespace

bool RegistryWriteMutex::HasPrivateNamespace() {
  HANDLE boundary = ::CreateBoundaryDescriptorW(kNamespace, 0);
  if (boundary == nullptr) return false;
  ::DeleteBoundaryDescriptor(boundary);
  return true;
}

std::string RegistryWriteMutex::Name(const std::string& baseKeyPath) {
  // Key names match with letter case ignored; a backslash would name a namespace.
  std::string name = HasPrivateNamespace() ? "OstrelAdmin\\RegistryWriters"
                                           : "Global\\OstrelAdmin.RegistryWriters";
  std::string base;
  for (const char c : baseKeyPath) {
    if (c == '\\') {
      if (!base.empty() && base.back() != '/') base.push_back('/');
      continue;
    }
    base.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty()) name += "." + base;
  if (name.size() >= MAX_PATH) name.resize(MAX_PATH - 1);
  return name;
}

RegistryWriteMutex::RegistryWriteMutex(const std::string& baseKeyPath,
                                       std::chrono::milliseconds wait) {
  SecurityAttributes administratorsOnly(kAdministratorsOnly);
  boundary_.reset(AdministratorsBoundary());
  if (boundary_) {
    // The namespace lasts as long as a process holds it: made by the first writer, opened by the
    // others, made again when its last holder has just closed it.
    for (int attempt = 0; !namespace_ && attempt < 3; ++attempt) {
      namespace_.reset(
          ::CreatePrivateNamespaceW(administratorsOnly.Get(), boundary_.get(), kNamespace));
      if (!namespace_ && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        namespace_.reset(::OpenPrivateNamespaceW(boundary_.get(), kNamespace));
      }
    }
    if (!namespace_) {
      Fail(
          "Cannot open the namespace of the registry's write lock, which only administrators "
          "may use",
          ::GetLastError());
    }
  }
  const std::string name = Name(baseKeyPath);
  const std::wstring wide = WideFromUtf8(name);
  mutex_.reset(::CreateMutexW(administratorsOnly.Get(), FALSE, wide.c_str()));
  if (!mutex_ && ::GetLastError() == ERROR_ACCESS_DENIED) {
    mutex_.reset(
        ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE | READ_CONTROL, FALSE, wide.c_str()));
  }
  if (!mutex_) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_INVALID_HANDLE) {
      throw RegistryError("The registry's write lock " + name + " is refused: another program " +
                          "holds an object of another kind under its name");
    }
    Fail("Cannot take the registry's write lock " + name, error);
  }
  if (!OwnedByAdministrators(mutex_.get())) {
    throw RegistryError("The registry's write lock " + name + " is refused: it belongs to a " +
                        "user who is no administrator");
  }
  switch (::WaitForSingleObject(mutex_.get(), static_cast<DWORD>(wait.count()))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended without giving it back; it is this one's now
      return;
    case WAIT_TIMEOUT:
      throw RegistryError("Another program is changing the registry and held its write lock " +
                          name + " for " + Seconds(wait) +
                          " of waiting; try again when it is done");
    default: Fail("Cannot take the registry's write lock " + name, ::GetLastError());
  }
}

RegistryWriteMutex::~RegistryWriteMutex() { ::ReleaseMutex(mutex_.get()); }

}  // namespace ostrel::win
