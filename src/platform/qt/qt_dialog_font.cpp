/*
 * Returns Qt's dialog font, raising a point size under eight to eight; pixel-sized fonts, whose
 * point size is negative, pass unchanged.
 */
#include "platform/qt/qt_dialog_font.h"

#include <QApplication>

namespace trialsim::qt {
namespace {

constexpr double template_point_size = 8.0;

} // namespace

QFont dialog_font()
{
    QFont font = QApplication::font("QDialog");
    if (font.pointSizeF() > 0 && font.pointSizeF() < template_point_size) font.setPointSizeF(template_point_size);
    return font;
}

} // namespace trialsim::qt
