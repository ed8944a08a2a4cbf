<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Only an installed copy of Veltora Pro can connect a browser. Install it under %1$@, then connect again.</source>
            <translation>只有已安装的 Veltora Pro 才能连接浏览器。请将其安装到 %1$@ 下，然后重新连接。</translation>
        </message>
        <message>
            <source>The folder %1$@ could not be created.</source>
            <translation>无法创建文件夹 %1$@。</translation>
        </message>
        <message>
            <source>The file %1$@ could not be written: %2$@</source>
            <translation>无法写入文件 %1$@：%2$@</translation>
        </message>
    </context>
</TS>
