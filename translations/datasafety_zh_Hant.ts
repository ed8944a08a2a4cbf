<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Not saved</source>
            <translation>未儲存</translation>
        </message>
        <message>
            <source>This address is plain http:// to another machine: the key is sent unencrypted.</source>
            <translation>此位址是指向其他電腦的明文 http://：金鑰將以未加密方式傳送。</translation>
        </message>
        <message>
            <source>Clipboard history could not be saved: %1$@</source>
            <translation>無法儲存剪貼簿歷史：%1$@</translation>
        </message>
        <message>
            <source>Translation history could not be saved: %1$@</source>
            <translation>無法儲存翻譯歷史：%1$@</translation>
        </message>
        <message>
            <source>Settings could not be saved: %1$@</source>
            <translation>無法儲存設定：%1$@</translation>
        </message>
    </context>
</TS>
