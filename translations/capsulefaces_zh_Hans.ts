<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>current window</source>
            <translation>当前窗口</translation>
        </message>
        <message>
            <source>%1$@ (%2$@) · Support drag-in file translation</source>
            <translation>%1$@（%2$@）· 支持拖入文件翻译</translation>
        </message>
        <message>
            <source>Expand the Veltora Pro shortcut panel (summary, word marking, input, screenshot)</source>
            <translation>展开 Veltora Pro 快捷面板（摘要、划词、输入、截图）</translation>
        </message>
        <message>
            <source>Press and drag to snap to the left/right side of the screen · You can also directly drag in documents/pictures for translation</source>
            <translation>按住拖动可吸附到屏幕左侧/右侧 · 也可直接拖入文档/图片进行翻译</translation>
        </message>
        <message>
            <source>Release to translate</source>
            <translation>松开即翻译</translation>
        </message>
        <message>
            <source>Veltora Pro alien pets. Drag the pet to move; click the apply bubble to open the translation.</source>
            <translation>Veltora Pro 外星宠物。拖动宠物可移动；点击气泡可打开翻译。</translation>
        </message>
        <message>
            <source>Observing foreground application...</source>
            <translation>正在观察前台应用…</translation>
        </message>
        <message>
            <source>%1$@ · Open translation</source>
            <translation>%1$@ · 打开翻译</translation>
        </message>
        <message>
            <source>Current content</source>
            <translation>当前内容</translation>
        </message>
        <message>
            <source>Discover %1$@</source>
            <translation>发现 %1$@</translation>
        </message>
        <message>
            <source>· Click on the bubble to open the translation</source>
            <translation>· 点击气泡打开翻译</translation>
        </message>
    </context>
</TS>
