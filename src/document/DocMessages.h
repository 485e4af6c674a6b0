#pragma once

#include "DocText.h"
#include "model/GradientShape.h"

namespace lumora {

// What the document shows users: the messages of its save and open
// routines, the title without a file and the save dialog's file types.
inline constexpr const char* kMsgCannotRender = DocText("保存用の画像を作成できません。");
inline constexpr const char* kMsgNeedPng = DocText("透明度を維持して保存するために拡張子をpngに変更してください。");
inline constexpr const char* kMsgNeedImageExtension = DocText("拡張子をpng、jpg、jpeg、bmpのいずれかにしてください。");
inline constexpr const char* kMsgSaveNeedsPng =
    DocText("保存できませんでした。\n\n透明度を維持して保存するために拡張子はpngを指定してください。");
inline constexpr const char* kMsgSaveNeedsImageExtension =
    DocText("保存できませんでした。\n\n拡張子はpng、jpg、jpeg、bmpのいずれかを指定してください。");
inline constexpr const char* kMsgImageNotSaved = DocText("画像をファイルに保存できません。");
inline constexpr const char* kMsgProjectNotSaved = DocText("プロジェクトをファイルに保存できません。");
inline constexpr const char* kMsgNotAProject = DocText("拡張子.vantelproj以外のファイルはプロジェクトとして開けません。");
inline constexpr const char* kMsgOpenFailed = DocText("ドキュメントを開くことに失敗しました。");
// Why an open failed, the line after kMsgOpenFailed that follows the file's name.
inline constexpr const char* kReasonNotAProjectFile =
    DocText("プロジェクトファイルとして正しくありません（途中で切れているか壊れています）");
inline constexpr const char* kReasonNoMemory = DocText("読み込むためのメモリが足りません");
inline constexpr const char* kReasonNoSuchFile = DocText("ファイルがありません");
inline constexpr const char* kReasonNoPermission = DocText("読み取りが許可されていません");
inline constexpr const char* kReasonNotRegularFile = DocText("通常のファイルではありません");
inline constexpr const char* kMsgSaveChanges = DocText("変更を保存しますか？");

// Gradients read from CSS, SVG and GIMP gradient files and the clipboard,
// and written as GIMP gradients. The reason after a file's name is the
// reader's own line.
inline constexpr const char* kMsgImportFailed = DocText("グラデーションを読み込めませんでした。");
inline constexpr const char* kMsgPasteCssFailed =
    DocText("クリップボードの内容を CSS のグラデーションまたは色として読めませんでした。");
inline constexpr const char* kMsgPasteCssNoText = DocText("クリップボードにテキストがありません");
inline constexpr const char* kMsgPasteNeedsSelection = DocText("色を貼り付けるポイントを選択してください。");
inline constexpr const char* kMsgGgrNotSaved = DocText("GIMP グラデーションをファイルに保存できません。");
inline constexpr const char* kMsgExportNeedsGgr = DocText("書き出せませんでした。\n\n拡張子はggrを指定してください。");

// What the status bar says for a few seconds after a finished export or
// copy; %1, %2 and %3 stand for the arguments given with it.
inline constexpr const char* kDoneExported = DocText("%1 を書き出しました（%2 × %3 ピクセル）");
inline constexpr const char* kDoneCopiedImage = DocText("画像をクリップボードにコピーしました（%1 × %2 ピクセル）");
inline constexpr const char* kDoneCopiedCss = DocText("CSS をクリップボードにコピーしました");
inline constexpr const char* kDoneCopiedSvg = DocText("SVG をクリップボードにコピーしました");
inline constexpr const char* kDoneImported = DocText("%1 を読み込みました");
inline constexpr const char* kDoneImportedNotice = DocText("%1 を読み込みました（%2）");
inline constexpr const char* kDonePastedCss = DocText("CSS を貼り付けました");
inline constexpr const char* kDonePastedCssNotice = DocText("CSS を貼り付けました（%1）");
inline constexpr const char* kDoneWrittenGgr = DocText("%1 を書き出しました");

// The title of a document that has no file.
inline constexpr const char* kTitleUntitled = DocText("無題");

// Descriptions of the save and export dialogs' file types.
inline constexpr const char* kFilterPng = DocText("pngファイル (*.png)");
inline constexpr const char* kFilterJpeg = DocText("jpgファイル (*.jpg;*.jpeg)");
inline constexpr const char* kFilterBmp = DocText("bmpファイル (*.bmp)");
inline constexpr const char* kFilterSvg = DocText("svgファイル (*.svg)");
inline constexpr const char* kFilterAllFiles = DocText("すべてのファイル (*.*)");
inline constexpr const char* kFilterGgr = DocText("GIMP グラデーション (*.ggr)");

// Messages of the export and the copy as CSS, whole so that each has its
// translation: a chosen name without the format's extension, and CSS that
// cannot draw the gradient (in general, or for the reason named).
inline constexpr const char* kMsgExportNeedsPng = DocText("エクスポートできませんでした。\n\n拡張子はpngを指定してください。");
inline constexpr const char* kMsgExportNeedsJpg = DocText("エクスポートできませんでした。\n\n拡張子はjpgを指定してください。");
inline constexpr const char* kMsgExportNeedsBmp = DocText("エクスポートできませんでした。\n\n拡張子はbmpを指定してください。");
inline constexpr const char* kMsgExportNeedsSvg = DocText("エクスポートできませんでした。\n\n拡張子はsvgを指定してください。");
inline constexpr const char* kMsgCssNotExact =
    DocText("CSS ではこのグラデーションを正確に描けません。\n\n「SVG としてコピー」を使ってください。");
inline constexpr const char* kMsgCssCenterAway = DocText(
    "CSS ではこのグラデーションを正確に描けません。\n\n中心が楕円の真ん中から外れています。\n\n「SVG としてコピー」を使ってください。");
inline constexpr const char* kMsgCssNoSuchShape = DocText("CSS では菱形、四角形、らせんの形を描けません。");
inline constexpr const char* kMsgSvgNoSuchShape = DocText("SVG では円錐形、菱形、四角形、らせんの形を描けません。");
inline constexpr const char* kMsgCssNoFreeform = DocText("CSS ではフリーフォームのグラデーションを描けません。");
inline constexpr const char* kMsgSvgNoFreeform = DocText("SVG ではフリーフォームのグラデーションを描けません。");

// The message for a shape that CSS or SVG cannot draw.
inline const char* CssNoShapeMessage(GradientShape shape)
{
    return shape == GradientShape::Freeform ? kMsgCssNoFreeform : kMsgCssNoSuchShape;
}
inline const char* SvgNoShapeMessage(GradientShape shape)
{
    return shape == GradientShape::Freeform ? kMsgSvgNoFreeform : kMsgSvgNoSuchShape;
}
inline constexpr const char* kMsgCssAlphaWithColor =
    DocText("CSS ではこのグラデーションを正確に描けません。\n\n色と透明度が同時に変わる区間があり、CSS "
            "はそれを違う色に混ぜます。\n\n「SVG としてコピー」を使ってください。");

}  // namespace lumora
