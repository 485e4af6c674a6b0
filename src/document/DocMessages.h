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

}  // namespace lumora
