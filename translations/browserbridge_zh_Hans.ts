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
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: open it with Relaunch in the browser settings, then try web translation again.</source>
            <translation>尚未允许对 %1$@ 进行浏览器自动化。Veltora Pro 只在它用自己的配置文件打开的 %2$@ 窗口中运行网页脚本：请在浏览器设置中用“重新启动”打开该窗口，然后再试一次网页翻译。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: open that window with Relaunch in the browser settings.</source>
            <translation>Veltora Pro 只在它用自己的配置文件打开的 %1$@ 窗口中运行网页脚本：请在浏览器设置中用“重新启动”打开该窗口。</translation>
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
