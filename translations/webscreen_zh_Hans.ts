<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: choose "%3$@" on the capsule's status card, then try web translation again.</source>
            <translation>尚未允许对 %1$@ 进行浏览器自动化。Veltora Pro 只在它用自己的配置文件打开的 %2$@ 窗口中运行页面脚本：请在胶囊的状态卡上选择“%3$@”，然后再试一次网页翻译。</translation>
        </message>
        <message>
            <source>Veltora Pro does not run page scripts in %1$@. Choose "%2$@" to open this page in the %3$@ window that Veltora Pro opens with its own profile.</source>
            <translation>Veltora Pro 不在 %1$@ 中运行页面脚本。请选择“%2$@”，在 Veltora Pro 用自己的配置文件打开的 %3$@ 窗口中打开此页面。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: choose "%2$@" to open this page there.</source>
            <translation>Veltora Pro 只在它用自己的配置文件打开的 %1$@ 窗口中运行页面脚本：请选择“%2$@”，在那里打开此页面。</translation>
        </message>
        <message>
            <source>Open Veltora Pro's browser window</source>
            <translation>打开 Veltora Pro 的浏览器窗口</translation>
        </message>
        <message>
            <source>Veltora Pro's browser window could not be opened: install Chromium (or Chrome, Edge, Brave, Vivaldi or Opera), then try again.</source>
            <translation>无法打开 Veltora Pro 的浏览器窗口：请安装 Chromium（或 Chrome、Edge、Brave、Vivaldi、Opera）后重试。</translation>
        </message>
        <message>
            <source>The browser window is open. Open the page there, then press %1$@ to translate it in place.</source>
            <translation>浏览器窗口已打开。请在其中打开网页，然后按 %1$@ 进行原位翻译。</translation>
        </message>
    </context>
</TS>
