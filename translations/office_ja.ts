<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The current document cannot be read. Please check the screen recording permission or reopen the document translation.</source>
            <translation>現在のドキュメントを読み取れません。画面収録の権限を確認するか、ドキュメント翻訳を開き直してください。</translation>
        </message>
        <message>
            <source>The document window has changed, please try again.</source>
            <translation>ドキュメントのウィンドウが変わりました。もう一度お試しください。</translation>
        </message>
        <message>
            <source>The current page area cannot be read.</source>
            <translation>現在のページ領域を読み取れません。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the display does not offer the Composite extension.</source>
            <translation>ウィンドウの画像を取得できません：ディスプレイが Composite 拡張を提供していません。</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the window is no longer shown.</source>
            <translation>ウィンドウの画像を取得できません：ウィンドウはもう表示されていません。</translation>
        </message>
    </context>
</TS>
