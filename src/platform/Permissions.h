#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The device's runtime permissions (camera, storage): ask whether one is granted, and request it.
class Permissions {
  public:
    virtual ~Permissions() = default;
    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    /// Asks the user; the answer shows in a later HasUserAuthorizedPermission.
    virtual void RequestUserPermission(std::string_view permission) = 0;

    /// The service in use (the desktop one unless replaced).
    static Permissions& Current();
    /// Replaces the service; null puts the desktop one back.
    static void Use(std::shared_ptr<Permissions> service);
};

/// Desktop: the program already runs with the user's rights, so every permission is granted.
class DesktopPermissions final : public Permissions {
  public:
    bool HasUserAuthorizedPermission(std::string_view) override { return true; }
    void RequestUserPermission(std::string_view) override {}
};

/// Grants a permission only after it has been requested `refusalsBeforeGrant` + 1 times, and records the
/// requests: for tests of the sequences that wait for permissions.
class RecordingPermissions final : public Permissions {
  public:
    explicit RecordingPermissions(int refusalsBeforeGrant = 0) : refusals_(refusalsBeforeGrant) {}
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    int refusals_;
    std::vector<std::string> requests_;
    std::vector<std::string> granted_;
};

}  // namespace platform
