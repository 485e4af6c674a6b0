#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CDocumentBase.h"
#include "DocMessages.h"
#include "IDocumentUi.h"
#include "imageio/ExportJob.h"
#include "interchange/ImportedGradient.h"
#include "model/CUndoBuffer.h"
#include "model/CVantelData.h"
#include "platform/FileName.h"

namespace lumora {

class Bitmap;
class CArchive;

// The single document: owns the history and makes every history entry.
class CVantelDoc : public CDocumentBase {
public:
    using Change = std::function<void(CVantelData&)>;

    // Title of a document that has no file.
    static constexpr const char* kUntitled = kTitleUntitled;
    static constexpr const char* kProjectExtension = ".vantelproj";

    // Starts with the starting gradient already in its history.
    explicit CVantelDoc(IDocumentUi& ui);

    // History access for the panes.
    std::shared_ptr<CVantelData> GetCurrent() const;
    const CUndoBuffer& History() const { return *m_history; }

    // Edit protocol.
    void ApplyEdit(IDocView* sender, UpdateHint hint, const Change& change, bool sizeEdit = false);
    void BeginContinuousEdit(IDocView* view);
    void EndContinuousEdit(IDocView* view, UpdateHint hint);

    // Edit operations.
    void SetPointPosition(int32_t index, float position);
    void InsertPoints(int32_t selectedCount, int32_t itemCount);
    void DeleteSelectedPoints();
    void ReversePoints(int32_t itemCount);
    void AddPoint(float position, uint32_t color);
    void DeletePoint(int32_t index);
    // Called by AddPoint once the new point is in place and sorted, before
    // the views are told: the point editor pane refreshes its list and bar
    // from the new snapshot here. Empty for none.
    void SetPointAddedHandler(std::function<void()> handler) { m_pointAddedHandler = std::move(handler); }
    // One history step that gives the segment starting at point index (list
    // order) a new shape; the shape it already has changes nothing.
    void SetSegmentShape(IDocView* sender, int32_t index, SegmentShape shape);
    // One history step that spaces the selected points evenly between the
    // first and the last of them, in position order; all points when fewer
    // than two are selected.
    void DistributePoints();
    void SetImageWidth(IDocView* sender, int32_t width);
    void SetImageHeight(IDocView* sender, int32_t height);
    void ChangeGradientType(GradientType type);
    // One history step that changes the interpolation method; choosing the
    // method already in effect changes nothing.
    void ChangeInterpolation(Interpolation method);
    // One history step that makes the gradient the Radial type drawing shape
    // (OfType: the ellipse), as ChangeGradientType does for the types.
    void ChangeShape(GradientShape shape);
    // One history step that changes how the gradient continues past its
    // shape; the spread already chosen changes nothing.
    void ChangeSpread(Spread spread);
    // The freeform shape. One history step that adds a point at place (list
    // end, selected alone); the selection of the point at index alone, or
    // with toggle that point's selection switched, written into the current
    // snapshot without a history entry (views but sender get HINT_POINTS);
    // one history step that sets the falloff, clamped to 1..8 (the one in
    // effect changes nothing).
    void AddPlacedPoint(PointF place, uint32_t color);
    void SelectPoint(IDocView* sender, int32_t index, bool toggle);
    void SetFalloff(float falloff);
    void ResetEllipse();
    void ResetCenter();
    // One history step that makes the spiral wind the other way: the turn
    // length's sign flipped, its length kept.
    void ReverseSpiralWinding();
    // One history step that gives the gradient the points and segment
    // curves of a library gradient, end for end when reversed; the type,
    // shape, geometry, size and interpolation method stay.
    void ApplyLibraryGradient(const CVantelData& gradient, bool reversed);

    // Commands.
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    bool OnFileSave() { return SaveProject(false); }
    bool OnFileSaveAs() { return SaveProject(true); }
    // Writes the picture at a chosen size and format, off the user-interface
    // thread; leaves the document, its path, title, modified flag and
    // history as they are.
    void OnFileExport();
    // The text that lumora-render --css and --svg write, on the clipboard.
    void OnEditCopyCss();
    void OnEditCopySvg();

    // Command-update rules. Undo and redo wait while a continuous edit is
    // open: the gesture goes on changing the current snapshot.
    bool CanUndo() const;
    bool CanRedo() const;
    // The type whose command carries the check mark; nullopt-like -1 when
    // there is no current snapshot.
    int32_t CheckedGradientType() const;
    // The method whose command carries the check mark, Standard when there
    // is no current snapshot.
    Interpolation CheckedInterpolation() const;
    bool CanResetGeometry() const;
    // Spacing points evenly needs three of them.
    bool CanDistributePoints() const;
    // The shape whose command carries the check mark: the Radial type's
    // shape, OfType for the other types and when there is no snapshot.
    GradientShape CheckedShape() const;
    // The spread whose command carries the check mark.
    Spread CheckedSpread() const;
    // Whether the gradient has an outside to choose a spread for: the ellipse,
    // diamond, square and conic (whose choice is Repeat or Reflect).
    bool CanChangeSpread() const;
    // Only the spiral has a winding.
    bool CanReverseWinding() const;

    // Framework hooks.
    void DeleteContents();
    // A fresh starting gradient, no path, not modified, titled kUntitled.
    // The views are not told (the caller sends them HINT_ALL).
    bool OnNewDocument();
    // Opens a project file. On success the path is set, the document is not
    // modified and every view gets HINT_ALL; on failure (after a message)
    // the document is a new untitled one, every view gets HINT_ALL, and the
    // result is false.
    bool OnOpenDocument(const std::string& path);
    bool SaveModified();
    bool SaveProject(bool askName);
    // "New" and "open" as the framework runs them: SaveModified first (false
    // when the user keeps the document), then the new or the open; views
    // get HINT_ALL.
    bool OnFileNew();
    bool OpenDocumentFile(const std::string& path);
    // A file dropped on the window: opened as OpenDocumentFile does when its
    // name ends in kProjectExtension, imported (ImportFile) when it is a
    // gradient file, else refused with a message and the document kept as
    // it is. True when the views start anew (a new or opened document).
    bool OpenDroppedFile(const std::string& path);

    // Gradients in other programs' forms (CVantelDoc_Import.cpp).
    enum class ImportOutcome { Unchanged, NewDocument, PointsReplaced };
    // Reads a CSS, SVG or GIMP gradient file at the image's size; an SVG
    // with several gradients asks which. When the document has points the
    // user chooses a new document (after SaveModified) or this one with its
    // points, segment curves and interpolation method replaced, one history
    // step. A file that cannot be read changes nothing, after a message.
    ImportOutcome ImportFile(const std::string& path);
    // A CSS gradient on the clipboard replaces the points, curves,
    // interpolation, shape and geometry (the image size stays); a CSS colour
    // goes to the selected points. One history step either way.
    void OnEditPasteCss();
    // Writes the points and curves as a GIMP gradient file named by the user.
    void OnFileExportGgr();
    void Serialize(CArchive& ar);
    void RefreshModified();

    // Size shown live during a canvas resize drag; 0 x 0 when none. A change
    // goes to every view but sender as HINT_LIVE_SIZE.
    struct ImageSize {
        int32_t width = 0;
        int32_t height = 0;
    };
    void SetLiveSize(IDocView* sender, int32_t width, int32_t height);
    ImageSize GetLiveSize() const { return m_liveSize; }

private:
    // Steps shared by every edit: clear the focus memo, let the views store
    // the focus, make the history entry. Null without a current snapshot.
    std::shared_ptr<CVantelData> OpenEdit();
    // Undo and redo around `move`.
    void MoveInHistory(const std::function<void(CUndoBuffer&)>& move);
    // The update of a change to shape `next`: the geometry, and the points
    // too when the freeform shape comes or goes, which shows them otherwise
    // (and may place them).
    UpdateHint ShapeChangeHint(GradientShape next) const;

    // Save routine steps: the image name to write (stem and extension), or
    // nullopt when the save stops here.
    std::optional<FileName::Split> ChooseImageName(bool transparent, bool askName);
    std::optional<FileName::Split> AskImageName(const FileName::Split& proposed, bool transparent);
    bool WriteImageAndProject(const CVantelData& data, const Bitmap& bitmap, const FileName::Split& name);
    static std::vector<IDocumentUi::FileFilter> SaveFilters(bool transparent);
    // 1-based filter of the opaque list for an extension without its dot.
    static int FilterIndexFor(const std::string& extension);
    // The save dialog's filter of a format (nullopt: SVG).
    static IDocumentUi::FileFilter FormatFilter(std::optional<ImageFormat> image);
    // A failed write named on standard error, with the system's reason.
    static void LogWriteFailure(const std::string& path, int error);
    // Runs write; when it fails, logs path and the reason.
    template <class Write>
    static bool WriteLogged(const std::string& path, const Write& write);

    // Export steps: the file name for the format, or nullopt when the
    // export stops here; the message for a failed export.
    std::optional<std::string> AskExportName(const OutputFormat& format);
    void ReportExport(const ExportJob::Outcome& outcome, const std::string& path);

    // Before a switch to the freeform shape: the points placed along the
    // current line, unless every one already has a place.
    static void PlaceAlongLineIfUnplaced(CVantelData& data);

    // Open failure: a new untitled document; returns false.
    bool FailOpen();

    // Import steps: the gradient of a file at the image's size, or nullopt
    // after a message; the document made anew from it; the points of one
    // replaced by another's; a colour given to the selected points.
    std::optional<ImportedGradient> ReadImport(const std::string& path);
    void StartFromImport(const CVantelData& imported);
    void ReplacePoints(const CVantelData& from);
    void PasteCssColor(std::string_view text);
    void PasteCssGradient(std::string_view text);
    // What the status bar says after an import or a paste: done, or
    // withNotice with the reader's notices as the last argument.
    void ShowImportDone(const char* done, const char* withNotice, std::vector<std::string> arguments,
                        const std::vector<std::string>& notices);

    // Clipboard preparation: the rendering drawn over white (the rendering
    // itself when it is opaque), or nullptr without memory for it.
    static std::shared_ptr<const Bitmap> WhiteBacked(const std::shared_ptr<const Bitmap>& source);
    // Writes the 32-bit PNG of the temporary image; its path, or empty.
    static std::string WriteTempPng(const std::shared_ptr<const Bitmap>& source);

    std::shared_ptr<CUndoBuffer> m_history;
    std::function<void()> m_pointAddedHandler;
    // Between BeginContinuousEdit and EndContinuousEdit.
    bool m_continuousEditOpen = false;
    ImageSize m_liveSize;
};

}  // namespace lumora
