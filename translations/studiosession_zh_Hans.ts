<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Save screenshot</source>
            <translation>保存截图</translation>
        </message>
        <message>
            <source>Drag and drop to select an area · Supports annotation, stickers, translation and QR code recognition · Esc to cancel</source>
            <translation>拖拽选择区域 · 支持标注、贴图、翻译和二维码识别 · Esc 取消</translation>
        </message>
        <message>
            <source>Screen recording permission is required, please authorize and take a screenshot again.</source>
            <translation>需要屏幕录制权限，请授权后重新截图。</translation>
        </message>
        <message>
            <source>Screen capture failed, please check the "Screen Recording" permission and try again.</source>
            <translation>截屏失败，请检查“屏幕录制”权限后重试。</translation>
        </message>
        <message>
            <source>Copied screenshot (%1$@ × %2$@) to clipboard.</source>
            <translation>已复制截图（%1$@ × %2$@）到剪贴板。</translation>
        </message>
        <message>
            <source>The screenshot has been copied and can be pasted directly with Ctrl+V</source>
            <translation>截图已复制，可直接用 Ctrl+V 粘贴</translation>
        </message>
        <message>
            <source>The screenshot sticker is pinned to the screen.</source>
            <translation>截图贴图已钉在屏幕上。</translation>
        </message>
        <message>
            <source>Wheel zoom · Double click to close · Right click for more operations</source>
            <translation>滚轮缩放 · 双击关闭 · 右键更多操作</translation>
        </message>
        <message>
            <source>Please select the area to be scanned first</source>
            <translation>请先选择要识别的区域</translation>
        </message>
        <message>
            <source>No QR code or barcode detected in selection</source>
            <translation>选区中未检测到二维码或条形码</translation>
        </message>
        <message>
            <source>%1$@ codes identified and copied to clipboard</source>
            <translation>已识别 %1$@ 个码并复制到剪贴板</translation>
        </message>
        <message>
            <source>Failed to add to AI Assistant: %1$@</source>
            <translation>添加到 AI 助手失败：%1$@</translation>
        </message>
        <message>
            <source>The image could not be encoded as PNG.</source>
            <translation>无法将图片编码为 PNG。</translation>
        </message>
        <message>
            <source>Veltora Pro-Screenshot-%1$@.png</source>
            <translation>Veltora Pro-截图-%1$@.png</translation>
        </message>
        <message>
            <source>Failed to save screenshot PNG: %1$@</source>
            <translation>保存截图 PNG 失败：%1$@</translation>
        </message>
        <message>
            <source>Screenshot saved to %1$@</source>
            <translation>截图已保存到 %1$@</translation>
        </message>
    </context>
</TS>
