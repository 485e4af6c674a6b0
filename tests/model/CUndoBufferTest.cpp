/*
 * Checks the undo history of snapshots: Reset starts it with one default snapshot, BeginEdit
 * pushes a copy of the current one and drops any redo tail, Undo and Redo move the current index,
 * and MarkSaved records which index matches the saved state. Most cases run as scripts of steps,
 * each giving the size, indices and flags expected afterwards. RunScript stamps each new
 * snapshot's m_width with its step number and keeps a parallel list of expected stamps, so after
 * every move it can tell which snapshot object is current.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/CUndoBuffer.h"

using namespace lumora;

namespace {

// One call on the history per step.
enum class Op { BeginEdit, Undo, Redo, MarkSaved };

// State expected after one step of a script.
struct Step {
    Op op;
    // A saved value of -1 means the saved snapshot has been dropped from the history.
    int32_t size, current, saved;
    // modified is expected true whenever current differs from saved, including every index once
    // saved is -1.
    bool canUndo, canRedo, modified;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
};

// Each BeginEdit stamps its snapshot with the step number so that the test
// can tell which snapshot is current.
void RunScript(const Script& script)
{
    SCOPED_TRACE(script.name);
    CUndoBuffer history;
    // Reset is needed first; before it GetCurrent gives null.
    history.Reset();
    // Stamps the first snapshot 0 so that it matches stamps[0].
    history.GetCurrent()->m_width = 0;
    std::vector<int32_t> stamps{0};  // stamp of every entry, as the test expects them
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const Step& s = script.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        std::shared_ptr<CVantelData> returned;
        switch (s.op) {
        case Op::BeginEdit: {
            const std::shared_ptr<CVantelData> before = history.GetCurrent();
            returned = history.BeginEdit();
            // BeginEdit must return a new object, never the current one.
            ASSERT_NE(returned, before);
            EXPECT_EQ(returned->m_width, before->m_width) << "a copy of the current snapshot";
            returned->m_width = int32_t(i + 1);
            // After the edit the new entry sits at s.current, so the snapshot it was copied from
            // is at s.current - 1.
            EXPECT_EQ(before->m_width, stamps[size_t(s.current - 1)]) << "the previous snapshot is unchanged";
            // Trims the expected stamps to the entries kept below the new one, mirroring the
            // dropped redo tail. In the third script stamps {0, 1, 2, 3} with current 1 become {0,
            // 1}, and step 5 then pushes 6, giving {0, 1, 6} and size 3.
            stamps.resize(size_t(s.current));
            stamps.push_back(int32_t(i + 1));
            break;
        }
        case Op::Undo: returned = history.Undo(); break;
        case Op::Redo: returned = history.Redo(); break;
        // MarkSaved returns nothing, so the current snapshot is taken as the returned value for
        // the checks below.
        case Op::MarkSaved: history.MarkSaved(); returned = history.GetCurrent(); break;
        }
        EXPECT_EQ(history.Size(), s.size);
        EXPECT_EQ(history.CurrentIndex(), s.current);
        EXPECT_EQ(history.SavedIndex(), s.saved);
        EXPECT_EQ(history.CanUndo(), s.canUndo);
        EXPECT_EQ(history.CanRedo(), s.canRedo);
        EXPECT_EQ(history.IsModified(), s.modified);
        // Undo and Redo must return the current snapshot even when they cannot move; the ASSERT
        // ends the step before the stamp check reads a wrong object.
        ASSERT_EQ(returned, history.GetCurrent());
        // The stamp shows which snapshot is current, not just that some snapshot is.
        EXPECT_EQ(returned->m_width, stamps[size_t(s.current)]);
    }
}

using enum Op;

// Histories worked through step by step.
const Script kScripts[] = {
    {.name = "one edit, undo returns to the saved state",
     .steps = {
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Undo, .size = 2, .current = 0, .saved = 0, .canUndo = false, .canRedo = true, .modified = false},
         {.op = Redo, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true}
     }},
    {.name = "undo at 0 and redo at the end stay put",
     .steps = {
         {.op = Undo, .size = 1, .current = 0, .saved = 0, .canUndo = false, .canRedo = false, .modified = false},
         {.op = Redo, .size = 1, .current = 0, .saved = 0, .canUndo = false, .canRedo = false, .modified = false},
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Redo, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Undo, .size = 2, .current = 0, .saved = 0, .canUndo = false, .canRedo = true, .modified = false},
         {.op = Undo, .size = 2, .current = 0, .saved = 0, .canUndo = false, .canRedo = true, .modified = false}
     }},
    {.name = "an edit after undo drops the redo tail",
     .steps = {
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = BeginEdit, .size = 4, .current = 3, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Undo, .size = 4, .current = 2, .saved = 0, .canUndo = true, .canRedo = true, .modified = true},
         {.op = Undo, .size = 4, .current = 1, .saved = 0, .canUndo = true, .canRedo = true, .modified = true},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = 0, .canUndo = true, .canRedo = false, .modified = true}
     }},
    {.name = "saved state dropped with the tail stays modified everywhere",
     .steps = {
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = BeginEdit, .size = 4, .current = 3, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = MarkSaved, .size = 4, .current = 3, .saved = 3, .canUndo = true, .canRedo = false, .modified = false},
         {.op = Undo, .size = 4, .current = 2, .saved = 3, .canUndo = true, .canRedo = true, .modified = true},
         {.op = Undo, .size = 4, .current = 1, .saved = 3, .canUndo = true, .canRedo = true, .modified = true},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = -1, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Undo, .size = 3, .current = 1, .saved = -1, .canUndo = true, .canRedo = true, .modified = true},
         {.op = Undo, .size = 3, .current = 0, .saved = -1, .canUndo = false, .canRedo = true, .modified = true},
         {.op = Redo, .size = 3, .current = 1, .saved = -1, .canUndo = true, .canRedo = true, .modified = true},
         {.op = MarkSaved, .size = 3, .current = 1, .saved = 1, .canUndo = true, .canRedo = true, .modified = false}
     }},
    {.name = "undo past the saved index and redo back",
     .steps = {
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = MarkSaved, .size = 2, .current = 1, .saved = 1, .canUndo = true, .canRedo = false, .modified = false},
         {.op = Undo, .size = 2, .current = 0, .saved = 1, .canUndo = false, .canRedo = true, .modified = true},
         {.op = Redo, .size = 2, .current = 1, .saved = 1, .canUndo = true, .canRedo = false, .modified = false}
     }},
    {.name = "an edit at the saved index keeps the saved index",
     .steps = {
         {.op = BeginEdit, .size = 2, .current = 1, .saved = 0, .canUndo = true, .canRedo = false, .modified = true},
         {.op = MarkSaved, .size = 2, .current = 1, .saved = 1, .canUndo = true, .canRedo = false, .modified = false},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = 1, .canUndo = true, .canRedo = false, .modified = true},
         {.op = Undo, .size = 3, .current = 1, .saved = 1, .canUndo = true, .canRedo = true, .modified = false},
         {.op = BeginEdit, .size = 3, .current = 2, .saved = 1, .canUndo = true, .canRedo = false, .modified = true}
     }},
};

}  // namespace

// GetCurrent is null before Reset; afterwards a single snapshot holds the defaults, width 400 and
// no points, with nothing to undo or redo and no changes.
TEST(CUndoBuffer, AfterResetOneUnmodifiedDefaultSnapshot)
{
    CUndoBuffer history;
    EXPECT_EQ(history.GetCurrent(), nullptr) << "empty before Reset";
    history.Reset();
    EXPECT_EQ(history.Size(), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.IsModified());
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->m_width, 400);
    EXPECT_TRUE(history.GetCurrent()->m_points.empty());
}

// The scripts cover moving past both ends, a new edit dropping the redo tail, and the saved index.
// It survives an edit made at it, as in the last script where entry 1 stays saved, but becomes -1
// when the tail holding it is dropped: in the fourth script saved index 3 is lost once an edit at
// index 1 cuts the history to three entries.
TEST(CUndoBuffer, ScriptedHistories)
{
    for (const Script& s : kScripts)
        RunScript(s);
}

// BeginEdit must copy deeply: changing the new snapshot's points leaves the first snapshot's
// points untouched.
TEST(CUndoBuffer, BeginEditCopiesTheCurrentSnapshot)
{
    CUndoBuffer history;
    history.Reset();
    const std::shared_ptr<CVantelData> first = history.GetCurrent();
    // A non-default point and selection end make a shallow or partial copy show up.
    first->m_points = {{10.0f, 0xFF000000, 2}};
    first->m_focusSelEnd = 3;
    const std::shared_ptr<CVantelData> edit = history.BeginEdit();
    ASSERT_NE(edit, first);
    ASSERT_EQ(edit->m_points.size(), 1u);
    EXPECT_EQ(edit->m_focusSelEnd, 3);
    edit->m_points[0].color = 0xFFFFFFFF;
    edit->m_points.push_back({});
    EXPECT_EQ(first->m_points.size(), 1u);
    EXPECT_EQ(first->m_points[0].color, 0xFF000000u);
    // Undo returns the very same first object, not a copy of it.
    EXPECT_EQ(history.Undo(), first);
}
