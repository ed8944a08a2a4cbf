<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Accessibility support is needed to read content in other apps. Turn on the desktop's accessibility support, then fully quit and reopen the apps you want to read so that they take part.</source>
            <translation>他のアプリの内容を読み取るにはアクセシビリティ機能が必要です。デスクトップのアクセシビリティ機能をオンにしてから、読み取りたいアプリを完全に終了して開き直してください。</translation>
        </message>
        <message>
            <source>Unknown application</source>
            <translation>不明なアプリ</translation>
        </message>
        <message>
            <source>Unable to get the file path of the current document, I have tried direct reading of the document other than accessibility and OCR.</source>
            <translation>現在の書類のファイルパスを取得できません。アクセシビリティと OCR 以外に、書類の直接読み取りも試しました。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is in the canvas/virtual layer, the DOM cannot be captured, and %2$@ has been automatically used.</source>
            <translation>「%1$@」のテキストはキャンバス／仮想レイヤーにあり DOM を取得できないため、自動的に %2$@ を使用しました。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot run page scripts in this window of %1$@. The page was captured with %2$@, so paragraph structure may be less precise.</source>
            <translation>Veltora Pro は %1$@ のこのウインドウでページスクリプトを実行できません。ページは %2$@ で取得したため、段落構造が正確でない場合があります。</translation>
        </message>
        <message>
            <source>The text of "%1$@" is not in the accessibility tree (self-drawn/embedded rendering), and screen OCR has been automatically used.</source>
            <translation>「%1$@」のテキストはアクセシビリティツリーにありません（独自描画／埋め込み表示）。自動的に画面 OCR を使用しました。</translation>
        </message>
        <message>
            <source>All capture methods failed:
</source>
            <translation>すべての取得方法が失敗しました：
</translation>
        </message>
    </context>
</TS>
