<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser script failed (%1$@): %2$@</source>
            <translation>浏览器脚本执行失败（%1$@）：%2$@</translation>
        </message>
        <message>
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>浏览器返回的内容不是合法的 UTF-8</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>页面脚本返回错误：%1$@</translation>
        </message>
    </context>
</TS>
