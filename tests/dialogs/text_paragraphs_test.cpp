#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "platform/text_paragraphs.h"

namespace trialsim {
namespace {

struct JoinCase {
    const char* paragraph;
    const char* line;
    const char* joined;
};

// The hyphen goes only where a word was broken at the line's end.
TEST(TextParagraphs, LinesJoinWithOneBlankAndBrokenWordsWhole)
{
    const JoinCase cases[] = {
        {"sample size at spe-", "cified alternatives", "sample size at specified alternatives"},
        {"tool to design, p-", "lan and assess", "tool to design, plan and assess"},
        {"The e(i) are positive ", "numbers whose sum", "The e(i) are positive numbers whose sum"},
        {"rho = 1 and", "tau = 0.", "rho = 1 and tau = 0."},
        {"a long-", "Term", "a long- Term"},                                 // not a word going on in lower case
        {"the values e(1) -", "e(k)", "the values e(1) - e(k)"},             // no letter before the hyphen
        {"to compa- re the", "performance", "to compa- re the performance"}, // as written inside a line
        {"", "first", "first"},
    };
    for (const JoinCase& c : cases) {
        std::string paragraph = c.paragraph;
        append_line(paragraph, c.line);
        EXPECT_EQ(paragraph, c.joined) << '"' << c.paragraph << "\" + \"" << c.line << '"';
    }
}

TEST(TextParagraphs, WhatRunsOnFromTheLineBefore)
{
    const std::string long_unfinished(90, 'x');
    const std::string long_finished = std::string(89, 'x') + ".";
    EXPECT_TRUE(runs_on(long_unfinished, "Next"));
    EXPECT_TRUE(runs_on(long_finished + " ", "and so on"));
    EXPECT_FALSE(runs_on(long_finished, "Next sentence"));
    EXPECT_FALSE(runs_on(std::string(89, 'x') + ":", "Next"));
    EXPECT_FALSE(runs_on("1. Enter the Software", "Double-click the icon")); // a heading
    EXPECT_TRUE(runs_on("spective input dialog boxes).", "lower case goes on"));
}

// The introduction's first paragraph is three texts; its broken words come
// out whole, and every other word as the texts have it.
TEST(TextParagraphs, IntroductionRunsItsBrokenTextsIntoParagraphs)
{
    const DialogTemplate& page = *find_dialog_template(resource::introduction_dialog);
    ASSERT_TRUE(is_text_page(page));
    std::vector<std::string> paragraphs;
    for (std::size_t first = 0; first < page.controls.size();) {
        const std::size_t end = paragraph_end(page, first);
        paragraphs.push_back(paragraph_text(page, first, end));
        first = end;
    }
    ASSERT_EQ(paragraphs.size(), 20u); // 23 texts in 19 paragraphs, and the button
    EXPECT_EQ(paragraphs[0], "I. Intruduction");
    const auto has = [&](std::size_t index, const std::string& text) {
        return paragraphs[index].find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(1, "sample size at specified alternatives, to check"));
    EXPECT_TRUE(has(1, "to compa- re the performance of different boudaries."));
    EXPECT_TRUE(has(1, "tool to design, plan and assess"));
    EXPECT_TRUE(has(10, "loaded into the respective input dialog boxes)."));
    EXPECT_TRUE(has(14, "double-click the right mouse to make the output window come to the picture."));
    // The only hyphen before a blank left is the one written inside a text.
    for (const std::string& paragraph : paragraphs) {
        const auto written = paragraph.find("compa- re");
        EXPECT_EQ(paragraph.find("- "), written == std::string::npos ? written : written + 5) << paragraph;
    }
}

// Input dialogs are no pages of text: their labels stay one control each.
TEST(TextParagraphs, InputDialogsAreNoPagesOfText)
{
    for (const DialogTemplate& dialog : input_dialog_templates()) {
        EXPECT_FALSE(is_text_page(dialog)) << dialog.id;
        for (std::size_t i = 0; i < dialog.controls.size(); ++i)
            EXPECT_EQ(paragraph_end(dialog, i), i + 1) << dialog.id << " control " << i;
    }
}

} // namespace
} // namespace trialsim
