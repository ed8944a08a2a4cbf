<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>· Summary</source>
            <translation>· 要約</translation>
        </message>
        <message>
            <source>Generated based on the %1$@ segment read from the saved file; long text may not cover the full text.</source>
            <translation>保存済みファイルから読み取った %1$@ 段落をもとに生成しました。長い文章では全文を網羅していない場合があります。</translation>
        </message>
        <message>
            <source>Close results overlay</source>
            <translation>結果パネルを閉じる</translation>
        </message>
        <message>
            <source>Pinned</source>
            <translation>固定済み</translation>
        </message>
        <message>
            <source>Pin floating panel</source>
            <translation>フローティングパネルを固定</translation>
        </message>
        <message>
            <source>Copy content</source>
            <translation>内容をコピー</translation>
        </message>
        <message>
            <source>Copied</source>
            <translation>コピーしました</translation>
        </message>
    </context>
</TS>
