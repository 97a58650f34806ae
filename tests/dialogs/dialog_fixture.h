#pragma once
// A design and a scripted dialog layer, with checks on what the dialogs
// showed: queue the user's steps on `layer`, call an edit operation, then look
// at `design` and at the layer's records.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/trial_design.h"
#include "dialogs/entry_messages.h"
#include "platform/headless/headless_dialog_layer.h"

namespace trialsim::testing_support {

/// Texts by control id, in the order they are typed.
using Entries = std::vector<std::pair<int, std::string>>;

class DialogFixture : public ::testing::Test {
protected:
    TrialDesign design;
    HeadlessDialogLayer layer;

    /// Queues typing `base`, with the texts of `changes` in place of the base
    /// texts of the same controls; changes of other controls are typed last.
    void type_entries(const Entries& base, const Entries& changes = {})
    {
        const auto id = &Entries::value_type::first;
        for (const auto& [control_id, text] : base) {
            const auto changed = std::ranges::find(changes, control_id, id);
            layer.type(control_id, changed == changes.end() ? text : changed->second);
        }
        for (const auto& [control_id, text] : changes)
            if (std::ranges::find(base, control_id, id) == base.end()) layer.type(control_id, text);
    }

    /// The dialogs shown so far with template `template_id`, in order.
    std::vector<OpenedDialog> shown(int template_id) const
    {
        std::vector<OpenedDialog> found;
        for (const OpenedDialog& opened : layer.opened_dialogs())
            if (opened.template_id == template_id) found.push_back(opened);
        return found;
    }

    /// The most recent dialog shown with template `template_id`.
    OpenedDialog last_shown(int template_id) const
    {
        const auto found = shown(template_id);
        if (found.empty()) {
            ADD_FAILURE() << "template " << template_id << " was never shown";
            return {};
        }
        return found.back();
    }

    /// True when exactly one message box was shown: the rejection `text` with
    /// its caption, stop icon and Retry/Cancel, for the field of `control_id`.
    ::testing::AssertionResult rejected(int control_id, std::string_view text) const
    {
        const auto& boxes = layer.message_boxes();
        if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " message boxes were shown";
        const ShownMessageBox& box = boxes.front();
        const std::string_view caption =
            text == illegal_entries_text ? illegal_entries_caption : incomplete_entries_caption;
        if (box.text != text || box.caption != caption)
            return ::testing::AssertionFailure() << "shown: \"" << box.text << "\" / \"" << box.caption << '"';
        if (box.icon != MessageIcon::stop || box.buttons != MessageButtons::retry_cancel)
            return ::testing::AssertionFailure() << "not a stop box with Retry and Cancel";
        if (box.last_read_control != control_id)
            return ::testing::AssertionFailure() << "rejected field " << box.last_read_control;
        return ::testing::AssertionSuccess();
    }

    /// As rejected(control_id, "Entries are NOT valid."), with `reason` given
    /// to the layer for the box.
    ::testing::AssertionResult refused_for(int control_id, std::string_view reason) const
    {
        if (auto result = rejected(control_id, illegal_entries_text); !result) return result;
        const std::string& given = layer.message_boxes().front().reason;
        if (given != reason) return ::testing::AssertionFailure() << "reason given: \"" << given << '"';
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult no_message_box() const
    {
        if (layer.message_boxes().empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shown: \"" << layer.message_boxes().front().text << '"';
    }
};

/// The design's array `values` elements first..first+expected.size()-1.
template <typename Array> std::vector<float> elements(const Array& values, std::size_t first, std::size_t count)
{
    return {values.begin() + static_cast<std::ptrdiff_t>(first),
            values.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

} // namespace trialsim::testing_support
