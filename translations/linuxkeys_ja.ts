<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>ページ内の対訳翻訳には、Chromium、Chrome、Edge、Brave、Vivaldi、Opera などスクリプトを実行できるブラウザが必要で、ページは Veltora Pro が専用プロファイルで開くブラウザウィンドウで開いている必要があります。「%3$@」を選んでそこでページを開くか、その他のコンテンツには %1$@ / %2$@ を使ってください。</translation>
        </message>
        <message>
            <source>"%1$@" is being opened by LibreOffice. Please close the document and try again (otherwise the changes will be overwritten by it).</source>
            <translation>「%1$@」は LibreOffice で開かれています。ドキュメントを閉じてからもう一度お試しください（閉じないと変更が上書きされます）。</translation>
        </message>
        <message>
            <source>This PDF is password protected and the full text cannot be read at this time. Please remove password protection in LibreOffice before exporting the entire translation.</source>
            <translation>この PDF はパスワードで保護されているため、現在全文を読み取れません。全文の翻訳を書き出す前に、LibreOffice でパスワード保護を解除してください。</translation>
        </message>
        <message>
            <source>Show in Files</source>
            <translation>ファイルマネージャで表示</translation>
        </message>
        <message>
            <source>Selection replacement and insertion are saved by the original application and can be undone using the original application's Ctrl+Z.</source>
            <translation>選択範囲の置換と挿入は元のアプリケーションで保存され、元のアプリケーションの Ctrl+Z で取り消せます。</translation>
        </message>
        <message>
            <source>First open the document in an application such as LibreOffice.</source>
            <translation>まず LibreOffice などのアプリケーションで文書を開いてください。</translation>
        </message>
        <message>
            <source>After opening the screen that needs to be recognized, press %1$@ to select the translation, or press %2$@ to extract only the text (you can press Tab to switch modes during box selection and press Esc to cancel).</source>
            <translation>認識したい画面を開いてから %1$@ で範囲を選んで翻訳、または %2$@ でテキストだけを抽出します（範囲選択中は Tab でモード切り替え、Esc でキャンセル）。</translation>
        </message>
        <message>
            <source>Unmark (%1$@)</source>
            <translation>注釈を取り消す（%1$@）</translation>
        </message>
        <message>
            <source>Save as PNG (%1$@)</source>
            <translation>PNG として保存（%1$@）</translation>
        </message>
        <message>
            <source>Copy image and finish (Enter / %1$@)</source>
            <translation>画像をコピーして完了（Enter / %1$@）</translation>
        </message>
        <message>
            <source>%1$@ · Double %2$@</source>
            <translation>%1$@ · %2$@ を2回</translation>
        </message>
    </context>
</TS>
