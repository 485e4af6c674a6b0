#pragma once

#include "DocText.h"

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
inline constexpr const char* kMsgSaveChanges = DocText("変更を保存しますか？");

// The title of a document that has no file.
inline constexpr const char* kTitleUntitled = DocText("無題");

// Descriptions of the save and export dialogs' file types.
inline constexpr const char* kFilterPng = DocText("pngファイル (*.png)");
inline constexpr const char* kFilterJpeg = DocText("jpgファイル (*.jpg;*.jpeg)");
inline constexpr const char* kFilterBmp = DocText("bmpファイル (*.bmp)");
inline constexpr const char* kFilterSvg = DocText("svgファイル (*.svg)");
inline constexpr const char* kFilterAllFiles = DocText("すべてのファイル (*.*)");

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
inline constexpr const char* kMsgCssAlphaWithColor =
    DocText("CSS ではこのグラデーションを正確に描けません。\n\n色と透明度が同時に変わる区間があり、CSS "
            "はそれを違う色に混ぜます。\n\n「SVG としてコピー」を使ってください。");

}  // namespace lumora
