<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Only an installed copy of Veltora Pro can connect a browser. Install it under %1$@, then connect again.</source>
            <translation>只有已安裝的 Veltora Pro 才能連接瀏覽器。請將其安裝到 %1$@ 下，然後重新連接。</translation>
        </message>
        <message>
            <source>The folder %1$@ could not be created.</source>
            <translation>無法建立資料夾 %1$@。</translation>
        </message>
        <message>
            <source>The file %1$@ could not be written: %2$@</source>
            <translation>無法寫入檔案 %1$@：%2$@</translation>
        </message>
    </context>
</TS>
