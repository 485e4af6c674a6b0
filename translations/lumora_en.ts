<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>lumora</name>
    <message>
        <source>グラデーションプロジェクト(*.vantelproj)</source>
        <translation>Gradient project (*.vantelproj)</translation>
    </message>
    <message>
        <source>明</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>暗</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>保存用の画像を作成できません。</source>
        <translation>Cannot create the image to save.</translation>
    </message>
    <message>
        <source>透明度を維持して保存するために拡張子をpngに変更してください。</source>
        <translation>To keep the transparency, change the extension to png.</translation>
    </message>
    <message>
        <source>拡張子をpng、jpg、jpeg、bmpのいずれかにしてください。</source>
        <translation>Change the extension to png, jpg, jpeg or bmp.</translation>
    </message>
    <message>
        <source>保存できませんでした。

透明度を維持して保存するために拡張子はpngを指定してください。</source>
        <translation>Could not save.

To keep the transparency, give the extension png.</translation>
    </message>
    <message>
        <source>保存できませんでした。

拡張子はpng、jpg、jpeg、bmpのいずれかを指定してください。</source>
        <translation>Could not save.

Give one of the extensions png, jpg, jpeg or bmp.</translation>
    </message>
    <message>
        <source>画像をファイルに保存できません。</source>
        <translation>Cannot save the image to the file.</translation>
    </message>
    <message>
        <source>プロジェクトをファイルに保存できません。</source>
        <translation>Cannot save the project to the file.</translation>
    </message>
    <message>
        <source>拡張子.vantelproj以外のファイルはプロジェクトとして開けません。</source>
        <translation>Only files with the extension .vantelproj can be opened as projects.</translation>
    </message>
    <message>
        <source>ドキュメントを開くことに失敗しました。</source>
        <translation>Failed to open the document.</translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>pngファイル (*.png)</source>
        <translation>PNG files (*.png)</translation>
    </message>
    <message>
        <source>jpgファイル (*.jpg;*.jpeg)</source>
        <translation>JPEG files (*.jpg;*.jpeg)</translation>
    </message>
    <message>
        <source>bmpファイル (*.bmp)</source>
        <translation>BMP files (*.bmp)</translation>
    </message>
    <message>
        <source>すべてのファイル (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>svgファイル (*.svg)</source>
        <translation>SVG files (*.svg)</translation>
    </message>
    <message>
        <source>エクスポートできませんでした。

拡張子はpngを指定してください。</source>
        <translation>Could not export.

Give the extension png.</translation>
    </message>
    <message>
        <source>エクスポートできませんでした。

拡張子はjpgを指定してください。</source>
        <translation>Could not export.

Give the extension jpg.</translation>
    </message>
    <message>
        <source>エクスポートできませんでした。

拡張子はbmpを指定してください。</source>
        <translation>Could not export.

Give the extension bmp.</translation>
    </message>
    <message>
        <source>エクスポートできませんでした。

拡張子はsvgを指定してください。</source>
        <translation>Could not export.

Give the extension svg.</translation>
    </message>
    <message>
        <source>CSS ではこのグラデーションを正確に描けません。

「SVG としてコピー」を使ってください。</source>
        <translation>CSS cannot draw this gradient exactly.

Use “Copy as SVG”.</translation>
    </message>
    <message>
        <source>CSS ではこのグラデーションを正確に描けません。

中心が楕円の真ん中から外れています。

「SVG としてコピー」を使ってください。</source>
        <translation>CSS cannot draw this gradient exactly.

Its centre is away from the middle of the ellipse.

Use “Copy as SVG”.</translation>
    </message>
    <message>
        <source>CSS ではこのグラデーションを正確に描けません。

色と透明度が同時に変わる区間があり、CSS はそれを違う色に混ぜます。

「SVG としてコピー」を使ってください。</source>
        <translation>CSS cannot draw this gradient exactly.

Some colours change together with their transparency, which CSS mixes into other colours.

Use “Copy as SVG”.</translation>
    </message>
    <message>
        <source>CSS では菱形、四角形、らせんの形を描けません。</source>
        <translation>CSS cannot draw the diamond, square or spiral shape.</translation>
    </message>
    <message>
        <source>SVG では円錐形、菱形、四角形、らせんの形を描けません。</source>
        <translation>SVG cannot draw the conic, diamond, square or spiral shape.</translation>
    </message>
    <message>
        <source>プロジェクトファイルとして正しくありません（途中で切れているか壊れています）</source>
        <translation>not a valid project file (truncated or corrupt)</translation>
    </message>
    <message>
        <source>読み込むためのメモリが足りません</source>
        <translation>not enough memory to read it</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>読み取りが許可されていません</source>
        <translation>permission to read it is denied</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>%1 を書き出しました（%2 × %3 ピクセル）</source>
        <translation>Wrote %1 (%2 × %3 pixels)</translation>
    </message>
    <message>
        <source>画像をクリップボードにコピーしました（%1 × %2 ピクセル）</source>
        <translation>Copied the picture to the clipboard (%1 × %2 pixels)</translation>
    </message>
    <message>
        <source>CSS をクリップボードにコピーしました</source>
        <translation>Copied the CSS to the clipboard</translation>
    </message>
    <message>
        <source>SVG をクリップボードにコピーしました</source>
        <translation>Copied the SVG to the clipboard</translation>
    </message>
    <message>
        <source>CSS ではフリーフォームのグラデーションを描けません。</source>
        <translation>CSS cannot draw a freeform gradient.</translation>
    </message>
    <message>
        <source>SVG ではフリーフォームのグラデーションを描けません。</source>
        <translation>SVG cannot draw a freeform gradient.</translation>
    </message>
    <message>
        <source>グラデーション (*.css;*.svg;*.ggr)</source>
        <translation>Gradients (*.css;*.svg;*.ggr)</translation>
    </message>
    <message>
        <source>グラデーションを読み込めませんでした。</source>
        <translation>The gradient could not be read.</translation>
    </message>
    <message>
        <source>クリップボードの内容を CSS のグラデーションまたは色として読めませんでした。</source>
        <translation>The clipboard does not hold a CSS gradient or colour that can be read.</translation>
    </message>
    <message>
        <source>クリップボードにテキストがありません</source>
        <translation>The clipboard holds no text</translation>
    </message>
    <message>
        <source>色を貼り付けるポイントを選択してください。</source>
        <translation>Select the points to paste the colour to.</translation>
    </message>
    <message>
        <source>GIMP グラデーションをファイルに保存できません。</source>
        <translation>The GIMP gradient cannot be saved to the file.</translation>
    </message>
    <message>
        <source>書き出せませんでした。

拡張子はggrを指定してください。</source>
        <translation>Could not write the gradient.

Please give the file the extension ggr.</translation>
    </message>
    <message>
        <source>%1 を読み込みました</source>
        <translation>Imported %1</translation>
    </message>
    <message>
        <source>%1 を読み込みました（%2）</source>
        <translation>Imported %1 (%2)</translation>
    </message>
    <message>
        <source>CSS を貼り付けました</source>
        <translation>Pasted the CSS</translation>
    </message>
    <message>
        <source>CSS を貼り付けました（%1）</source>
        <translation>Pasted the CSS (%1)</translation>
    </message>
    <message>
        <source>%1 を書き出しました</source>
        <translation>Wrote %1</translation>
    </message>
    <message>
        <source>GIMP グラデーション (*.ggr)</source>
        <translation>GIMP gradient (*.ggr)</translation>
    </message>
</context>
<context>
    <name>lumora::CAboutDlg</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Lumora</translation>
    </message>
    <message>
        <source>Copyright © 2026 Lumora プロジェクト</source>
        <translation>Copyright © 2026 the Lumora project</translation>
    </message>
    <message>
        <source>ホームページ</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>%1ビット版</source>
        <translation>%1-bit</translation>
    </message>
</context>
<context>
    <name>lumora::CCPointView</name>
    <message>
        <source>画像サイズ</source>
        <translation>Image size</translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>16進</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>(選択されていません)</source>
        <translation>(No point selected)</translation>
    </message>
    <message>
        <source>(複数選択されています)</source>
        <translation>(Several points selected)</translation>
    </message>
    <message>
        <source>位置(%)</source>
        <translation>Position (%)</translation>
    </message>
    <message>
        <source>ポイントを挿入</source>
        <translation>Insert Points</translation>
    </message>
    <message>
        <source>ポイントを削除</source>
        <translation>Delete Points</translation>
    </message>
    <message>
        <source>ポイントリストを反転</source>
        <translation>Reverse Point List</translation>
    </message>
    <message>
        <source>均等に配置(&amp;E)</source>
        <translation>Distribute &amp;Evenly</translation>
    </message>
    <message>
        <source>中間点(&amp;M)</source>
        <translation>&amp;Midpoint</translation>
    </message>
    <message>
        <source>カーブ(&amp;C)</source>
        <translation>&amp;Curve</translation>
    </message>
    <message>
        <source>直線</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>曲線</source>
        <translation>Curved</translation>
    </message>
    <message>
        <source>なめらか</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>イーズアウト</source>
        <translation>Ease out</translation>
    </message>
    <message>
        <source>イーズイン</source>
        <translation>Ease in</translation>
    </message>
    <message>
        <source>ステップ</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>CSS の色として読めません: %1</source>
        <translation>Not a CSS colour: %1</translation>
    </message>
</context>
<context>
    <name>lumora::CColorPickerCtrl</name>
    <message>
        <source>色相と彩度</source>
        <translation>Hue and saturation</translation>
    </message>
    <message>
        <source>クリックまたはドラッグで、横方向に色相、縦方向に彩度を選びます</source>
        <translation>Click or drag to choose the hue across and the saturation down</translation>
    </message>
</context>
<context>
    <name>lumora::CExportDlg</name>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>縦横比を保持する(&amp;K)</source>
        <translation>&amp;Keep proportions</translation>
    </message>
    <message>
        <source>ディザリング(&amp;D)</source>
        <translation>&amp;Dithering</translation>
    </message>
    <message>
        <source>隣り合う色を混ぜて、なだらかなグラデーションの縞を目立たなくします</source>
        <translation>Mixes neighbouring levels so that slow gradients show no bands</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>形式(&amp;F):</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>大きさ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>JPEG の品質(&amp;Q):</source>
        <translation>JPEG &amp;quality:</translation>
    </message>
    <message>
        <source>大きすぎます。幅 × 高さは %1 ピクセルまでです。</source>
        <translation>Too large. Width × height may be at most %1 pixels.</translation>
    </message>
    <message>
        <source>背景色(&amp;G):</source>
        <translation>Back&amp;ground:</translation>
    </message>
    <message>
        <source>透明な部分は背景色の上に描きます。</source>
        <translation>Transparent parts are drawn over the background colour.</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background Colour</translation>
    </message>
    <message>
        <source>引き伸ばす</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>全体を覆う</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>内側に収める</source>
        <translation>Contain</translation>
    </message>
    <message>
        <source>縦横比の違う大きさに絵をどう合わせるか: 引き伸ばすと円は楕円になり、覆うとはみ出た部分が切れ、収めると絵の外は端の色で埋まります</source>
        <translation>How the picture meets a size of other proportions: stretched, a circle becomes an ellipse; cover cuts off what overflows; contain fills the rest with the end colours</translation>
    </message>
    <message>
        <source>合わせ方(&amp;T):</source>
        <translation>Fi&amp;t:</translation>
    </message>
</context>
<context>
    <name>lumora::CExportRunner</name>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>エクスポートしています...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>lumora::CGradBarCtrl</name>
    <message>
        <source>グラデーションバー</source>
        <translation>Gradient bar</translation>
    </message>
    <message>
        <source>選択中のポイント: 位置 %1%、ARGB=%2</source>
        <translation>Selected point: position %1%, ARGB=%2</translation>
    </message>
    <message>
        <source>ポイントが選択されていません</source>
        <translation>No point is selected</translation>
    </message>
    <message>
        <source>%1 個のポイントが選択されています</source>
        <translation>%1 points are selected</translation>
    </message>
    <message>
        <source>中間点 %1%</source>
        <translation>Midpoint %1%</translation>
    </message>
    <message>
        <source>選択中のポイント: %1 番目、ARGB=%2</source>
        <translation>Selected point: point %1, ARGB=%2</translation>
    </message>
    <message>
        <source>%1 番目  ARGB=</source>
        <translation>Point %1  ARGB=</translation>
    </message>
</context>
<context>
    <name>lumora::CLibraryPane</name>
    <message>
        <source>グラデーション ライブラリ</source>
        <translation>Gradient Library</translation>
    </message>
    <message>
        <source>名前で検索</source>
        <translation>Search by name</translation>
    </message>
    <message>
        <source>マイ グラデーション</source>
        <translation>My Gradients</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ライブラリに追加するグラデーションの名前:</source>
        <translation>Name of the gradient to add to the library:</translation>
    </message>
    <message>
        <source>「%1」はすでにあります。置き換えますか?</source>
        <translation>“%1” already exists. Replace it?</translation>
    </message>
    <message>
        <source>グラデーションをライブラリに追加できませんでした。
%1</source>
        <translation>The gradient could not be added to the library.
%1</translation>
    </message>
    <message>
        <source>新しい名前:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>「%1」はすでにあります。</source>
        <translation>“%1” already exists.</translation>
    </message>
    <message>
        <source>名前を変更できませんでした。
%1</source>
        <translation>The gradient could not be renamed.
%1</translation>
    </message>
    <message>
        <source>「%1」を削除しますか?</source>
        <translation>Delete “%1”?</translation>
    </message>
    <message>
        <source>削除できませんでした。
%1</source>
        <translation>The gradient could not be deleted.
%1</translation>
    </message>
    <message>
        <source>適用(&amp;P)</source>
        <translation>A&amp;pply</translation>
    </message>
    <message>
        <source>反転して適用(&amp;V)</source>
        <translation>Apply Re&amp;versed</translation>
    </message>
    <message>
        <source>名前の変更(&amp;N)...</source>
        <translation>Re&amp;name...</translation>
    </message>
    <message>
        <source>削除(&amp;D)...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>ライブラリに追加(&amp;A)...</source>
        <translation>&amp;Add to Library...</translation>
    </message>
</context>
<context>
    <name>lumora::CLightnessPickerCtrl</name>
    <message>
        <source>明度</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>クリックまたはドラッグで明度を選びます。上ほど明るくなります</source>
        <translation>Click or drag to choose the lightness; higher is lighter</translation>
    </message>
</context>
<context>
    <name>lumora::CMainFrame</name>
    <message>
        <source>新規作成(&amp;N)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>新規にファイルを作成
新規ファイル</source>
        <translation>Create a new file
New File</translation>
    </message>
    <message>
        <source>プロジェクトを開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open Project...	Ctrl+O</translation>
    </message>
    <message>
        <source>保存したプロジェクトファイルを開く
開く</source>
        <translation>Open a saved project file
Open</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>作業中のファイルを上書きして保存
保存</source>
        <translation>Save the current file, replacing the saved one
Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>作業中のファイルを新しい名前で保存
名前をつけて保存</source>
        <translation>Save the current file under a new name
Save As</translation>
    </message>
    <message>
        <source>アプリケーションの終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>アプリケーションを終了し、ファイルの保存を指示
終了</source>
        <translation>Quit the application, asking to save the file
Exit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>直前に行った動作を元に戻す
元に戻す</source>
        <translation>Undo the last action
Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)	Ctrl+Y</source>
        <translation>&amp;Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>取り消した操作をやり直す
やり直し</source>
        <translation>Redo the last undone action
Redo</translation>
    </message>
    <message>
        <source>画像のコピー(&amp;C)</source>
        <translation>&amp;Copy Image</translation>
    </message>
    <message>
        <source>画像をコピーしてクリップボードに保存
画像のコピー</source>
        <translation>Copy the image to the clipboard
Copy Image</translation>
    </message>
    <message>
        <source>上から下(&amp;1)</source>
        <translation>&amp;1 Top to Bottom</translation>
    </message>
    <message>
        <source>色が上から下に変わるグラデーションを作る
上から下</source>
        <translation>Make a gradient whose colour changes from top to bottom
Top to Bottom</translation>
    </message>
    <message>
        <source>左から右(&amp;2)</source>
        <translation>&amp;2 Left to Right</translation>
    </message>
    <message>
        <source>色が左から右に変わるグラデーションを作る
左から右</source>
        <translation>Make a gradient whose colour changes from left to right
Left to Right</translation>
    </message>
    <message>
        <source>斜め(&amp;3)</source>
        <translation>&amp;3 Diagonal</translation>
    </message>
    <message>
        <source>指定した方向に色が変わるグラデーションを作る
斜め</source>
        <translation>Make a gradient whose colour changes along the direction you draw
Diagonal</translation>
    </message>
    <message>
        <source>放射(&amp;4)</source>
        <translation>&amp;4 Radial</translation>
    </message>
    <message>
        <source>色が楕円形の枠に向かって放射状に変わるグラデーションを作る
放射</source>
        <translation>Make a gradient whose colour changes radially out to an ellipse
Radial</translation>
    </message>
    <message>
        <source>楕円位置リセット(&amp;E)</source>
        <translation>Reset &amp;Ellipse</translation>
    </message>
    <message>
        <source>楕円の位置を既定に戻す
楕円位置リセット</source>
        <translation>Put the ellipse back in its default place
Reset Ellipse</translation>
    </message>
    <message>
        <source>中心リセット(&amp;O)</source>
        <translation>Reset Cen&amp;tre</translation>
    </message>
    <message>
        <source>中心の位置を既定に戻す
中心リセット</source>
        <translation>Put the centre back in its default place
Reset Centre</translation>
    </message>
    <message>
        <source>ホームページ(&amp;H)</source>
        <translation>&amp;Home Page</translation>
    </message>
    <message>
        <source>Lumoraのホームページを表示
ホームページ</source>
        <translation>Show Lumora&apos;s home page
Home Page</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Lumora...</translation>
    </message>
    <message>
        <source>プログラム情報、バージョン、著作権を表示
バージョン情報</source>
        <translation>Show the program&apos;s information, version and copyright
About</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>準備完了</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>標準(&amp;S)</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>色の間を sRGB の値のまま補間する
標準の補間</source>
        <translation>Mix the colours in between as sRGB values
Standard interpolation</translation>
    </message>
    <message>
        <source>リニア(&amp;L)</source>
        <translation>&amp;Linear</translation>
    </message>
    <message>
        <source>色の間を光の強さに比例する値で補間する
リニア補間</source>
        <translation>Mix the colours in between in values proportional to light intensity
Linear interpolation</translation>
    </message>
    <message>
        <source>知覚的 Oklab(&amp;P)</source>
        <translation>&amp;Perceptual Oklab</translation>
    </message>
    <message>
        <source>色の間を見た目に均等な Oklab 色空間で補間する
知覚的 Oklab 補間</source>
        <translation>Mix the colours in between in the perceptually uniform Oklab colour space
Perceptual Oklab interpolation</translation>
    </message>
    <message>
        <source>知覚的 OkLCh(&amp;H)</source>
        <translation>Perceptual OkLC&amp;h</translation>
    </message>
    <message>
        <source>色の間を Oklab の明度・彩度・色相で補間する（色相は近い側を回る）
知覚的 OkLCh 補間</source>
        <translation>Mix the colours in between in Oklab lightness, chroma and hue (the hue takes the shorter way round)
Perceptual OkLCh interpolation</translation>
    </message>
    <message>
        <source>補間(&amp;I)</source>
        <translation>&amp;Interpolation</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>大きさと形式を選んで画像を書き出す
エクスポート</source>
        <translation>Write the image at a size and in a format you choose
Export</translation>
    </message>
    <message>
        <source>CSS としてコピー(&amp;S)</source>
        <translation>Copy as C&amp;SS</translation>
    </message>
    <message>
        <source>グラデーションを CSS の背景の値としてクリップボードにコピー
CSS としてコピー</source>
        <translation>Copy the gradient to the clipboard as a CSS background value
Copy as CSS</translation>
    </message>
    <message>
        <source>SVG としてコピー(&amp;V)</source>
        <translation>Copy as S&amp;VG</translation>
    </message>
    <message>
        <source>グラデーションを SVG 画像としてクリップボードにコピー
SVG としてコピー</source>
        <translation>Copy the gradient to the clipboard as an SVG image
Copy as SVG</translation>
    </message>
    <message>
        <source>均等に配置(&amp;E)</source>
        <translation>Distribute &amp;Evenly</translation>
    </message>
    <message>
        <source>選択したポイント（選択がなければすべて）を最初と最後の間に等間隔に並べる
均等に配置</source>
        <translation>Space the selected points (all points without a selection) evenly between the first and the last
Distribute Evenly</translation>
    </message>
    <message>
        <source>円錐形(&amp;5)</source>
        <translation>&amp;5 Conic</translation>
    </message>
    <message>
        <source>色が中心の周りを一周して変わるグラデーションを作る
円錐形</source>
        <translation>Make a gradient whose colour changes once around a centre
Conic</translation>
    </message>
    <message>
        <source>菱形(&amp;6)</source>
        <translation>&amp;6 Diamond</translation>
    </message>
    <message>
        <source>色が菱形の枠に向かって変わるグラデーションを作る
菱形</source>
        <translation>Make a gradient whose colour changes out to a diamond
Diamond</translation>
    </message>
    <message>
        <source>四角形(&amp;7)</source>
        <translation>&amp;7 Square</translation>
    </message>
    <message>
        <source>色が四角形の枠に向かって変わるグラデーションを作る
四角形</source>
        <translation>Make a gradient whose colour changes out to a rectangle
Square</translation>
    </message>
    <message>
        <source>らせん(&amp;8)</source>
        <translation>&amp;8 Spiral</translation>
    </message>
    <message>
        <source>色が中心からうずを巻いて変わるグラデーションを作る
らせん</source>
        <translation>Make a gradient whose colour winds out from a centre
Spiral</translation>
    </message>
    <message>
        <source>既定(&amp;D)</source>
        <translation>&amp;Default</translation>
    </message>
    <message>
        <source>形の外側を形ごとの既定の方法で塗る
既定</source>
        <translation>Fill the outside of the shape in the shape&apos;s own way
Default</translation>
    </message>
    <message>
        <source>延長(&amp;P)</source>
        <translation>&amp;Pad</translation>
    </message>
    <message>
        <source>形の外側を最後の色で塗る
延長</source>
        <translation>Fill the outside of the shape with the last colour
Pad</translation>
    </message>
    <message>
        <source>繰り返し(&amp;R)</source>
        <translation>&amp;Repeat</translation>
    </message>
    <message>
        <source>形の外側でグラデーションを繰り返す
繰り返し</source>
        <translation>Repeat the gradient outside the shape
Repeat</translation>
    </message>
    <message>
        <source>反射(&amp;F)</source>
        <translation>Re&amp;flect</translation>
    </message>
    <message>
        <source>形の外側でグラデーションを行き来させる
反射</source>
        <translation>Run the gradient back and forth outside the shape
Reflect</translation>
    </message>
    <message>
        <source>形の外側(&amp;O)</source>
        <translation>&amp;Outside the shape</translation>
    </message>
    <message>
        <source>らせんの巻きを反転(&amp;W)</source>
        <translation>Reverse the spiral&apos;s &amp;winding</translation>
    </message>
    <message>
        <source>らせんが中心から巻く向きを逆にする
らせんの巻きを反転</source>
        <translation>Make the spiral wind the other way round from its centre
Reverse the spiral&apos;s winding</translation>
    </message>
    <message>
        <source>フリーフォーム(&amp;9)</source>
        <translation>&amp;9 Freeform</translation>
    </message>
    <message>
        <source>画像の好きな場所に置いた色の点をなめらかにつなぐグラデーションを作る
フリーフォーム</source>
        <translation>Make a gradient that smoothly joins colour points placed anywhere on the image
Freeform</translation>
    </message>
    <message>
        <source>インポート(&amp;I)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>CSS、SVG、GIMP のグラデーションを読み込む
インポート</source>
        <translation>Read a CSS, SVG or GIMP gradient
Import</translation>
    </message>
    <message>
        <source>グラデーションを書き出す…</source>
        <translation>Write Gradient…</translation>
    </message>
    <message>
        <source>ポイントとカーブを GIMP のグラデーション ファイルに書き出す
グラデーションを書き出す</source>
        <translation>Write the points and curves to a GIMP gradient file
Write the gradient</translation>
    </message>
    <message>
        <source>CSS を貼り付け(&amp;P)</source>
        <translation>&amp;Paste CSS</translation>
    </message>
    <message>
        <source>クリップボードの CSS のグラデーションまたは色を使う
CSS を貼り付け</source>
        <translation>Use the CSS gradient or colour on the clipboard
Paste CSS</translation>
    </message>
    <message>
        <source>ライブラリに追加(&amp;A)...</source>
        <translation>&amp;Add to Library...</translation>
    </message>
    <message>
        <source>今のグラデーションに名前を付けてライブラリに保存
ライブラリに追加</source>
        <translation>Save the current gradient in the library under a name
Add to Library</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>グラデーション ライブラリ(&amp;L)</source>
        <translation>Gradient &amp;Library</translation>
    </message>
    <message>
        <source>フリーフォーム: 点をドラッグで移動、空いた場所のクリックで追加、Delete で削除。グラデーションバーは点の色を一覧の順に並べます。位置の列はこの形では使われません</source>
        <translation>Freeform: drag a point to move it, click an empty place to add one, Delete removes the selected ones. The gradient bar lists the colours in order; positions are unused</translation>
    </message>
</context>
<context>
    <name>lumora::CQtDocumentUi</name>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>読み込んだグラデーションを新しいドキュメントで開きますか、今のドキュメントのポイントと置き換えますか？</source>
        <translation>Open the imported gradient as a new document, or replace the points of this one with it?</translation>
    </message>
    <message>
        <source>新しいドキュメント(&amp;N)</source>
        <translation>&amp;New document</translation>
    </message>
    <message>
        <source>ポイントを置き換える(&amp;R)</source>
        <translation>&amp;Replace the points</translation>
    </message>
    <message>
        <source>読み込むグラデーションを選んでください:</source>
        <translation>Choose the gradient to import:</translation>
    </message>
</context>
<context>
    <name>lumora::CVantelCtrl</name>
    <message>
        <source>キャンバス</source>
        <translation>Canvas</translation>
    </message>
    <message>
        <source>グラデーション画像のプレビュー。ドラッグで画像の大きさ、方向線、楕円と中心を変えます</source>
        <translation>Preview of the gradient image. Drag to change the image size, the direction line, the ellipse and the centre</translation>
    </message>
</context>
<context>
    <name>lumora::CVantelViewBar</name>
    <message>
        <source>等倍</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>背景模様</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>リニア</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>知覚的 Oklab</source>
        <translation>Perceptual Oklab</translation>
    </message>
    <message>
        <source>知覚的 OkLCh</source>
        <translation>Perceptual OkLCh</translation>
    </message>
    <message>
        <source>色の間の補間方法</source>
        <translation>How the colours in between are mixed</translation>
    </message>
    <message>
        <source>補間</source>
        <translation>Interpolation</translation>
    </message>
    <message>
        <source>既定</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>延長</source>
        <translation>Pad</translation>
    </message>
    <message>
        <source>繰り返し</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>反射</source>
        <translation>Reflect</translation>
    </message>
    <message>
        <source>形の外側の塗り方</source>
        <translation>How the outside of the shape is filled</translation>
    </message>
    <message>
        <source>形の外側</source>
        <translation>Outside the shape</translation>
    </message>
    <message>
        <source>フリーフォームの減衰: 大きいほど各点の色が広く保たれます (1〜8)</source>
        <translation>Freeform falloff: the larger, the further each point keeps its own colour (1 to 8)</translation>
    </message>
    <message>
        <source>減衰</source>
        <translation>Falloff</translation>
    </message>
</context>
<context>
    <name>lumora::CXColorSampleCtrl</name>
    <message>
        <source>色見本</source>
        <translation>Colour sample</translation>
    </message>
    <message>
        <source>現在の色 ARGB=%1</source>
        <translation>Current colour ARGB=%1</translation>
    </message>
</context>
</TS>
