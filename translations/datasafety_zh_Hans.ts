<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Not saved</source>
            <translation>未保存</translation>
        </message>
        <message>
            <source>This address is plain http:// to another machine: the key is sent unencrypted.</source>
            <translation>此地址是指向其他计算机的明文 http://：密钥将以未加密方式发送。</translation>
        </message>
        <message>
            <source>Clipboard history could not be saved: %1$@</source>
            <translation>无法保存剪贴板历史：%1$@</translation>
        </message>
        <message>
            <source>Translation history could not be saved: %1$@</source>
            <translation>无法保存翻译历史：%1$@</translation>
        </message>
        <message>
            <source>Settings could not be saved: %1$@</source>
            <translation>无法保存设置：%1$@</translation>
        </message>
    </context>
</TS>
