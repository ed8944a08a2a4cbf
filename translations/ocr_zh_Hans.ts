<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text recognition is not installed</source>
            <translation>文字识别未安装</translation>
        </message>
        <message>
            <source>screen</source>
            <translation>屏幕</translation>
        </message>
        <message>
            <source>%1$@ (screen text)</source>
            <translation>%1$@（屏幕文字）</translation>
        </message>
        <message>
            <source>No area to take screenshot found.</source>
            <translation>未找到可截图的区域。</translation>
        </message>
        <message>
            <source>Screen Recording permission is needed for OCR. Enable Veltora Pro in System Settings, then restart the app.</source>
            <translation>OCR 需要“屏幕录制”权限。请在系统设置中启用 Veltora Pro，然后重新启动应用。</translation>
        </message>
        <message>
            <source>Screenshot reading failed.</source>
            <translation>读取截图失败。</translation>
        </message>
        <message>
            <source>screencapture failed (exit code %1$@). Please confirm that &quot;Screen Recording&quot; permission has been granted.</source>
            <translation>截图失败（退出码 %1$@）。请确认已授予“屏幕录制”权限。</translation>
        </message>
        <message>
            <source>Screen recording permission is required to use OCR compatibility mode.</source>
            <translation>使用 OCR 兼容模式需要屏幕录制权限。</translation>
        </message>
        <message>
            <source>&quot;Screen recording&quot; permission is required to add screenshots to explanations. Please take a screenshot again after authorization.</source>
            <translation>向解释中添加截图需要“屏幕录制”权限。授权后请重新截图。</translation>
        </message>
        <message>
            <source>OCR failed: %1$@</source>
            <translation>OCR 失败：%1$@</translation>
        </message>
        <message>
            <source>the language data for %1$@ is not installed (%2$@)</source>
            <translation>%1$@ 的语言数据未安装（%2$@）</translation>
        </message>
        <message>
            <source>the text recogniser stopped with an error</source>
            <translation>文字识别器出错停止</translation>
        </message>
        <message>
            <source>The image format cannot be read.</source>
            <translation>无法读取该图片格式。</translation>
        </message>
        <message>
            <source>Image compression failed.</source>
            <translation>图片压缩失败。</translation>
        </message>
    </context>
</TS>
