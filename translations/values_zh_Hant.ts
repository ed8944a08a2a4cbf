<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ 尚未設定，請在「設定」中填寫。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>請求失敗（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>無法解析傳回的內容：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>所有翻譯後端均失敗：
</translation>
        </message>
    </context>
</TS>
