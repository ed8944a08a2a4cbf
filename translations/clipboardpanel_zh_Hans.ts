<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro clipboard history</source>
            <translation>Veltora Pro 剪贴板历史</translation>
        </message>
        <message>
            <source>Create a new clipboard group</source>
            <translation>新建剪贴板分组</translation>
        </message>
        <message>
            <source>Enter keyword search</source>
            <translation>输入关键词搜索</translation>
        </message>
        <message>
            <source>Clear search</source>
            <translation>清除搜索</translation>
        </message>
        <message>
            <source>Filter types or clear unpinned records</source>
            <translation>筛选类型或清除未置顶记录</translation>
        </message>
        <message>
            <source>Shortcut keys and settings</source>
            <translation>快捷键与设置</translation>
        </message>
        <message>
            <source>Shortcut keys</source>
            <translation>快捷键</translation>
        </message>
        <message>
            <source>Enter the group name, for example: Frequently Used Links</source>
            <translation>输入分组名称，例如：常用链接</translation>
        </message>
        <message>
            <source>Clipboard shortcut keys</source>
            <translation>剪贴板快捷键</translation>
        </message>
        <message>
            <source>Select records up and down</source>
            <translation>上下选择记录</translation>
        </message>
        <message>
            <source>↩ / click</source>
            <translation>↩ / 单击</translation>
        </message>
        <message>
            <source>Paste into current app</source>
            <translation>粘贴到当前应用</translation>
        </message>
        <message>
            <source>Ctrl+C</source>
            <translation>Ctrl+C</translation>
        </message>
        <message>
            <source>Copy to clipboard only</source>
            <translation>仅复制到剪贴板</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Translate the currently selected item</source>
            <translation>翻译当前选中项</translation>
        </message>
        <message>
            <source>Ctrl+1 ~ 9</source>
            <translation>Ctrl+1 ~ 9</translation>
        </message>
        <message>
            <source>Toggle top grouping</source>
            <translation>切换顶部分组</translation>
        </message>
        <message>
            <source>Ctrl+Backspace / Backspace</source>
            <translation>Ctrl+Backspace / Backspace</translation>
        </message>
        <message>
            <source>Delete selected records</source>
            <translation>删除选中记录</translation>
        </message>
        <message>
            <source>Close clipboard popup window</source>
            <translation>关闭剪贴板弹窗</translation>
        </message>
        <message>
            <source>Delete group "%1$@"</source>
            <translation>删除分组"%1$@"</translation>
        </message>
        <message>
            <source>Clear unpinned history</source>
            <translation>清除未置顶记录</translation>
        </message>
        <message>
            <source>Extract image text (OCR)</source>
            <translation>提取图片文字（OCR）</translation>
        </message>
        <message>
            <source>Translate this content</source>
            <translation>翻译此内容</translation>
        </message>
        <message>
            <source>Remove from top</source>
            <translation>取消置顶</translation>
        </message>
        <message>
            <source>Pinned record</source>
            <translation>置顶记录</translation>
        </message>
        <message>
            <source>Move to group</source>
            <translation>移动到分组</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>No clipboard record yet</source>
            <translation>暂无剪贴板记录</translation>
        </message>
        <message>
            <source>Copied text, links or screenshots will automatically appear here.</source>
            <translation>复制的文字、链接或截图会自动出现在这里。</translation>
        </message>
        <message>
            <source>No match found</source>
            <translation>没有找到匹配项</translation>
        </message>
        <message>
            <source>Try changing the keywords, or switching the grouping and type filtering above.</source>
            <translation>试试更换关键词，或切换上方的分组和类型筛选。</translation>
        </message>
        <message>
            <source>Unpin (click outside to collapse automatically)</source>
            <translation>取消固定（点击外部自动收起）</translation>
        </message>
        <message>
            <source>Fixed window (not automatically closed)</source>
            <translation>固定窗口（不自动关闭）</translation>
        </message>
        <message>
            <source>%1$@ items selected, %2$@ items in total</source>
            <translation>已选 %1$@ 项，共 %2$@ 项</translation>
        </message>
    </context>
</TS>
