<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser script failed (%1$@): %2$@</source>
            <translation>ブラウザスクリプトの実行に失敗しました（%1$@）：%2$@</translation>
        </message>
        <message>
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>ブラウザが返した内容は正しい UTF-8 ではありません</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>ページスクリプトがエラーを返しました：%1$@</translation>
        </message>
    </context>
</TS>
