/*
 * Writes the windowing layer's settings through QSettings in the user scope. Each call opens the
 * store afresh, writes one value into the group named by the path, syncs, and reports whether the
 * write succeeded. Creating a group means writing its Class value.
 */
#include "platform/qt/qt_settings_store.h"

#include <QSettings>

namespace trialsim::qt {
namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// Writes `name` = `value` into group `path` and reports whether the store took it.
bool write(const QString& organisation, const QString& product, std::string_view path, const QString& name,
           const QVariant& value)
{
    QSettings settings(QSettings::UserScope, organisation, product);
    if (!settings.isWritable()) return false;
    // An empty path writes the value at the top level, outside any group.
    if (!path.empty()) settings.beginGroup(text(path));
    settings.setValue(name, value);
    if (!path.empty()) settings.endGroup();
    settings.sync();
    // The status after sync also reports a failure to write the file back.
    return settings.status() == QSettings::NoError;
}

} // namespace

QtSettingsStore::QtSettingsStore(QString organisation, QString product)
    : organisation_(std::move(organisation)), product_(std::move(product))
{}

bool QtSettingsStore::create_group(std::string_view path, std::string_view class_text)
{
    return write(organisation_, product_, path, "Class", text(class_text));
}

bool QtSettingsStore::set_u32(std::string_view path, std::string_view name, std::uint32_t value)
{
    return write(organisation_, product_, path, text(name), QVariant::fromValue(static_cast<quint32>(value)));
}

} // namespace trialsim::qt
