<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot only mentions text</source>
            <translation>スクリーンショット文字抽出</translation>
        </message>
        <message>
            <source>Enter translation</source>
            <translation>入力翻訳</translation>
        </message>
        <message>
            <source>Whole window OCR</source>
            <translation>ウィンドウ全体の OCR</translation>
        </message>
        <message>
            <source>Summarize current page</source>
            <translation>現在のページを要約</translation>
        </message>
        <message>
            <source>Clipboard history</source>
            <translation>クリップボード履歴</translation>
        </message>
        <message>
            <source>Quick translation clipboard</source>
            <translation>クリップボードをすばやく翻訳</translation>
        </message>
        <message>
            <source>%1$@: Registration of %2$@ failed and may have been occupied by other applications.</source>
            <translation>%1$@: %2$@ の登録に失敗しました。他のアプリケーションが使用している可能性があります。</translation>
        </message>
        <message>
            <source>Press the shortcut key…</source>
            <translation>ショートカットキーを押してください…</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>ウェブページ翻訳</translation>
        </message>
    </context>
</TS>
