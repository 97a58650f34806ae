#pragma once
// Pages of text (the help dialogs and the introduction) keep their texts as
// the lines of an old fixed layout: a sentence may run on into the next
// static text, and a word may be broken across two of them by a hyphen
// ("spe-" / "cified"). Shown in a layout that wraps its own lines, the texts
// of one paragraph run into one text; every word stays as written.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dialog_templates.h"

namespace trialsim {

/// Static texts longer than this are paragraphs rather than labels.
inline constexpr std::size_t paragraph_length = 80;

/// Whether `dialog` is a page of text: it has a static text of paragraph length.
bool is_text_page(const DialogTemplate& dialog);

/// Whether `text` goes on from `previous` as the next line of a paragraph:
/// `previous` is a line of paragraph length whose sentence is unfinished (it
/// ends in none of ". : )"), or `text` starts in lower case. A short text
/// such as a heading never has a paragraph run on from it in upper case.
bool runs_on(std::string_view previous, std::string_view text);

/// Appends `line` to `paragraph` as its next line: a word that the paragraph
/// ends with a hyphen after a letter, and that `line` goes on in lower case,
/// is joined without the hyphen; otherwise one blank stands between them,
/// in place of the blanks that ended the paragraph.
void append_line(std::string& paragraph, std::string_view line);

/// On a page of text, one past the last control of the paragraph that
/// starts at control `first`: the unaddressed static texts of the same group
/// box after it that each run on from the one before. `first` + 1 for every
/// other control, and on every other dialog.
std::size_t paragraph_end(const DialogTemplate& dialog, std::size_t first);

/// The texts of controls `first` to `end` - 1 run into one paragraph.
std::string paragraph_text(const DialogTemplate& dialog, std::size_t first, std::size_t end);

} // namespace trialsim
