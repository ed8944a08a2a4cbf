<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Not saved</source>
            <translation>保存されていません</translation>
        </message>
        <message>
            <source>This address is plain http:// to another machine: the key is sent unencrypted.</source>
            <translation>このアドレスは別のマシンへの暗号化されていない http:// です：キーは暗号化されずに送信されます。</translation>
        </message>
        <message>
            <source>Clipboard history could not be saved: %1$@</source>
            <translation>クリップボード履歴を保存できませんでした：%1$@</translation>
        </message>
        <message>
            <source>Translation history could not be saved: %1$@</source>
            <translation>翻訳履歴を保存できませんでした：%1$@</translation>
        </message>
        <message>
            <source>Settings could not be saved: %1$@</source>
            <translation>設定を保存できませんでした：%1$@</translation>
        </message>
    </context>
</TS>
