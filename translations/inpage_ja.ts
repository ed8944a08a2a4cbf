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
            <source>The webpage translation control bar has been reopened (the existing %1$@ translations have been retained)</source>
            <translation>ウェブページ翻訳のコントロールバーを再表示しました（既存の %1$@ 件の訳文はそのまま残しています）</translation>
        </message>
        <message>
            <source>Translating · %1$@ segment → %2$@</source>
            <translation>翻訳中 · %1$@ 段落 → %2$@</translation>
        </message>
        <message>
            <source>Waiting for the translation service to return, the translation will be displayed directly on the web page</source>
            <translation>翻訳サービスの応答を待っています。訳文はウェブページ上に直接表示されます</translation>
        </message>
        <message>
            <source>Showing translations…</source>
            <translation>訳文を表示しています…</translation>
        </message>
        <message>
            <source>Translation canceled</source>
            <translation>翻訳をキャンセルしました</translation>
        </message>
        <message>
            <source>Injected %1$@ / %2$@ segment translation</source>
            <translation>%1$@ / %2$@ 段落の訳文をページに挿入しました</translation>
        </message>
        <message>
            <source>No scriptable browser detected and cannot be restored.</source>
            <translation>スクリプトを実行できるブラウザが見つからないため、元に戻せません。</translation>
        </message>
        <message>
            <source>Original page restored</source>
            <translation>元のページに戻しました</translation>
        </message>
        <message>
            <source>The text of the page "%1$@" is in the canvas/virtual layer (such as Feishu Documents, Notion) and cannot be directly displayed on the web page. It has been extracted and displayed.</source>
            <translation>ページ「%1$@」のテキストは canvas/仮想レイヤー（Feishu ドキュメント、Notion など）にあるため、ウェブページ上に直接表示できません。抽出して表示しました。</translation>
        </message>
        <message>
            <source>Web page direct export is not available: %1$@ has been changed to extracted display.</source>
            <translation>ウェブページへの直接表示は利用できません：%1$@ 抽出して表示する方法に切り替えました。</translation>
        </message>
        <message>
            <source>Translating · %1$@ segments → %2$@</source>
            <translation>翻訳中 · %1$@ 段落 → %2$@</translation>
        </message>
    </context>
</TS>
