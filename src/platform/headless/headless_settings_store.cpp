/*
 * Keeps groups and their values in two maps under one mutex, so the program thread may write while
 * a test reads copies; a value needs its group created first, and read-only mode makes both
 * writers fail.
 */
#include "platform/headless/headless_settings_store.h"

namespace trialsim {

bool HeadlessSettingsStore::create_group(std::string_view path, std::string_view class_text)
{
    std::scoped_lock lock(mutex_);
    if (read_only_) return false;
    // try_emplace keeps the first class text when a path is created twice, yet still reports
    // success.
    groups_.try_emplace(std::string(path), std::string(class_text));
    return true;
}

bool HeadlessSettingsStore::set_u32(std::string_view path, std::string_view name, std::uint32_t value)
{
    std::scoped_lock lock(mutex_);
    if (read_only_ || !groups_.contains(std::string(path))) return false;
    values_[std::string(path)][std::string(name)] = value;
    return true;
}

void HeadlessSettingsStore::set_read_only(bool read_only)
{
    std::scoped_lock lock(mutex_);
    read_only_ = read_only;
}

std::map<std::string, std::string> HeadlessSettingsStore::groups() const
{
    std::scoped_lock lock(mutex_);
    return groups_;
}

std::map<std::string, std::map<std::string, std::uint32_t>> HeadlessSettingsStore::values() const
{
    std::scoped_lock lock(mutex_);
    return values_;
}

} // namespace trialsim
