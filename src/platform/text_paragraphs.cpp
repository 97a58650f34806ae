/*
 * Joins the static texts of a text page into paragraphs. paragraph_end scans forward from a static
 * text while each next control is an unaddressed static text of the same group that runs on from
 * the one before, and paragraph_text then joins that range with append_line. A caller passes
 * `first` to paragraph_end and hands the returned end to paragraph_text. is_text_page gates the
 * scan, so on any other dialog each control stands alone.
 */
#include "platform/text_paragraphs.h"

#include <algorithm>

namespace trialsim {
namespace {

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_lower(c) || (c >= 'A' && c <= 'Z'); }

std::string_view without_trailing_blanks(std::string_view text)
{
    // Only blanks are stripped; tabs and line ends stay. An empty or all-blank text gives an empty
    // view.
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool ends_sentence(std::string_view text)
{
    const std::string_view kept = without_trailing_blanks(text);
    // Trailing blanks are dropped first, so "done.  " ends a sentence and an all-blank text never
    // does.
    return !kept.empty() && std::string_view(".:)").find(kept.back()) != std::string_view::npos;
}

} // namespace

bool is_text_page(const DialogTemplate& dialog)
{
    return std::ranges::any_of(dialog.controls, [](const ControlTemplate& control) {
        return control.kind == ControlKind::static_text && control.text.size() > paragraph_length;
    });
}

bool runs_on(std::string_view previous, std::string_view text)
{
    // Only a line of 81 or more characters carries its sentence on; after a short heading the next
    // text continues only when it starts in lower case.
    const bool unfinished_line = previous.size() > paragraph_length && !ends_sentence(previous);
    return unfinished_line || (!text.empty() && is_lower(text.front()));
}

void append_line(std::string& paragraph, std::string_view line)
{
    // Trailing blanks are cut first so the hyphen test sees the real last character and the blank
    // added below is the only one between the lines.
    paragraph.resize(without_trailing_blanks(paragraph).size());
    const std::size_t size = paragraph.size();
    // "is spe-" then "cified" gives "is specified"; "A -" then "b" keeps the hyphen, because a
    // blank precedes it, and gives "A - b".
    const bool broken_word = size >= 2 && paragraph[size - 1] == '-' && is_letter(paragraph[size - 2]) &&
                             !line.empty() && is_lower(line.front());
    if (broken_word)
        paragraph.pop_back();
    else if (!paragraph.empty())
        paragraph += ' ';
    paragraph += line;
}

std::size_t paragraph_end(const DialogTemplate& dialog, std::size_t first)
{
    const auto& controls = dialog.controls;
    std::size_t end = first + 1;
    // A `first` past the end, a control that is not a static text, or any page that is not a text
    // page gets the one-control range `first` + 1.
    if (first >= controls.size() || controls[first].kind != ControlKind::static_text || !is_text_page(dialog))
        return end;
    while (end < controls.size()) {
        const ControlTemplate& next = controls[end];
        // The group is compared with that of `first`, not of the previous line, and any control
        // with an id ends the paragraph.
        if (next.kind != ControlKind::static_text || next.id != unaddressed_control ||
            next.group != controls[first].group || !runs_on(controls[end - 1].text, next.text))
            break;
        ++end;
    }
    return end;
}

std::string paragraph_text(const DialogTemplate& dialog, std::size_t first, std::size_t end)
{
    // Needs `first` < `end` <= the number of controls; neither bound is checked here.
    std::string paragraph(dialog.controls[first].text);
    for (std::size_t i = first + 1; i < end; ++i) append_line(paragraph, dialog.controls[i].text);
    return paragraph;
}

} // namespace trialsim
