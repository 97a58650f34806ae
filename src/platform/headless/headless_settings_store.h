#pragma once
// The per-user settings store of the headless windowing layer: groups and
// values in memory, for tests of what the program writes at exit.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/window_layer.h"

namespace trialsim {

/// An in-memory settings store; `read_only` makes it refuse everything.
class HeadlessSettingsStore final : public SettingsStore {
public:
    bool create_group(std::string_view path, std::string_view class_text) override;
    bool set_u32(std::string_view path, std::string_view name, std::uint32_t value) override;

    void set_read_only(bool read_only);
    /// Groups by path with their class texts.
    std::map<std::string, std::string> groups() const;
    /// Values by group path, then by name.
    std::map<std::string, std::map<std::string, std::uint32_t>> values() const;

private:
    mutable std::mutex mutex_;
    bool read_only_ = false;
    std::map<std::string, std::string> groups_;
    std::map<std::string, std::map<std::string, std::uint32_t>> values_;
};

} // namespace trialsim
