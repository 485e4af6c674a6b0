#pragma once

namespace lumora {

// Messages of the document's save and open routines.
inline constexpr const char* kMsgCannotRender = "保存用の画像を作成できません。";
inline constexpr const char* kMsgNeedPng = "透明度を維持して保存するために拡張子をpngに変更してください。";
inline constexpr const char* kMsgNeedImageExtension = "拡張子をpng、jpg、jpeg、bmpのいずれかにしてください。";
inline constexpr const char* kMsgSaveNeedsPng =
    "保存できませんでした。\n\n透明度を維持して保存するために拡張子はpngを指定してください。";
inline constexpr const char* kMsgSaveNeedsImageExtension =
    "保存できませんでした。\n\n拡張子はpng、jpg、jpeg、bmpのいずれかを指定してください。";
inline constexpr const char* kMsgImageNotSaved = "画像をファイルに保存できません。";
inline constexpr const char* kMsgProjectNotSaved = "プロジェクトをファイルに保存できません。";
inline constexpr const char* kMsgNotAProject = "拡張子.vantelproj以外のファイルはプロジェクトとして開けません。";
inline constexpr const char* kMsgOpenFailed = "ドキュメントを開くことに失敗しました。";
inline constexpr const char* kMsgSaveChanges = "変更を保存しますか？";

// Messages of the export and the copies as CSS and SVG. %1 stands for the
// extension of the chosen format.
inline constexpr const char* kMsgExportNeedsExtension =
    "エクスポートできませんでした。\n\n拡張子は%1を指定してください。";
inline constexpr const char* kMsgCssNotExact = "CSS ではこのグラデーションを正確に描けません。";
inline constexpr const char* kMsgCssCenterAway = "中心が楕円の真ん中から外れています。";
inline constexpr const char* kMsgCssAlphaWithColor = "色と透明度が同時に変わる区間があり、CSS はそれを違う色に混ぜます。";
inline constexpr const char* kMsgCssUseSvg = "「SVG としてコピー」を使ってください。";

}  // namespace lumora
