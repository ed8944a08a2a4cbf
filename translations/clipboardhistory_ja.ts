<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The clipboard history cannot be read: %1$@</source>
            <translation>クリップボード履歴を読み込めません：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is not in the expected format: %1$@</source>
            <translation>クリップボード履歴の形式が正しくありません：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is damaged: %1$@</source>
            <translation>クリップボード履歴が破損しています：%1$@</translation>
        </message>
        <message>
            <source>A clipboard image could not be copied: %1$@</source>
            <translation>クリップボードの画像をコピーできませんでした：%1$@</translation>
        </message>
        <message>
            <source>Image %1$@×%2$@</source>
            <translation>画像 %1$@×%2$@</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>すべての種類</translation>
        </message>
        <message>
            <source>Text only</source>
            <translation>テキストのみ</translation>
        </message>
        <message>
            <source>Links only</source>
            <translation>リンクのみ</translation>
        </message>
        <message>
            <source>Images only</source>
            <translation>画像のみ</translation>
        </message>
        <message>
            <source>All</source>
            <translation>すべて</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>クリップボード</translation>
        </message>
    </context>
</TS>
