/*
 * Maps the windowing layer's font requests onto Qt fonts. Substitutes stand in for three Windows
 * faces, and match_font picks the largest pixel size whose line height fits the requested cell.
 * record_font is a fixed 13-pixel monospace face.
 */
#include "platform/qt/qt_font_matching.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace trialsim::qt {

void install_font_substitutes()
{
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"});
}

QFont match_font(const FontRequest& request)
{
    QFont font(QString::fromLatin1(request.face.data(), static_cast<qsizetype>(request.face.size())));
    font.setBold(request.bold);
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setStyleHint(request.fixed_pitch ? QFont::TypeWriter : QFont::AnyStyle);
    if (request.fixed_pitch) font.setFixedPitch(true);
    // The drawing is pixel-exact: no subpixel positioning of glyphs.
    font.setHintingPreference(QFont::PreferFullHinting);

    // A height of zero or less means a 16-pixel cell. The loop stops at 1 pixel even when no size
    // fits.
    const int cell = request.height > 0 ? request.height : 16;
    int pixels = cell;
    for (; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= cell) break;
    }
    // This is needed when the loop ran down to 1 without trying that size.
    font.setPixelSize(pixels);
    return font;
}

QFont record_font()
{
    QFont font("Liberation Mono");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

} // namespace trialsim::qt
