<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Veltora</name>
    <message>
        <source>Auto detect</source>
        <translation>自動検出</translation>
    </message>
    <message>
        <source>%1$@: %2$@ is duplicated by another item, please modify the shortcut key.</source>
        <translation>%2$@ は別の項目と重複しています（%1$@）。ショートカットキーを変更してください。</translation>
    </message>
</context>
</TS>
