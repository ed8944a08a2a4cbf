<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro clipboard history</source>
            <translation>Veltora Pro 剪貼簿歷史</translation>
        </message>
        <message>
            <source>Create a new clipboard group</source>
            <translation>新增剪貼簿分組</translation>
        </message>
        <message>
            <source>Enter keyword search</source>
            <translation>輸入關鍵字搜尋</translation>
        </message>
        <message>
            <source>Clear search</source>
            <translation>清除搜尋</translation>
        </message>
        <message>
            <source>Filter types or clear unpinned records</source>
            <translation>篩選類型或清除未置頂記錄</translation>
        </message>
        <message>
            <source>Shortcut keys and settings</source>
            <translation>快速鍵與設定</translation>
        </message>
        <message>
            <source>Shortcut keys</source>
            <translation>快速鍵</translation>
        </message>
        <message>
            <source>Enter the group name, for example: Frequently Used Links</source>
            <translation>輸入分組名稱，例如：常用連結</translation>
        </message>
        <message>
            <source>Clipboard shortcut keys</source>
            <translation>剪貼簿快速鍵</translation>
        </message>
        <message>
            <source>Select records up and down</source>
            <translation>上下選擇記錄</translation>
        </message>
        <message>
            <source>↩ / click</source>
            <translation>↩ / 按一下</translation>
        </message>
        <message>
            <source>Paste into current app</source>
            <translation>貼上到目前的 App</translation>
        </message>
        <message>
            <source>Ctrl+C</source>
            <translation>Ctrl+C</translation>
        </message>
        <message>
            <source>Copy to clipboard only</source>
            <translation>僅拷貝到剪貼簿</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Translate the currently selected item</source>
            <translation>翻譯目前選取的項目</translation>
        </message>
        <message>
            <source>Ctrl+1 ~ 9</source>
            <translation>Ctrl+1 ~ 9</translation>
        </message>
        <message>
            <source>Toggle top grouping</source>
            <translation>切換頂部分組</translation>
        </message>
        <message>
            <source>Ctrl+Backspace / Backspace</source>
            <translation>Ctrl+Backspace / Backspace</translation>
        </message>
        <message>
            <source>Delete selected records</source>
            <translation>刪除選取的記錄</translation>
        </message>
        <message>
            <source>Close clipboard popup window</source>
            <translation>關閉剪貼簿彈出視窗</translation>
        </message>
        <message>
            <source>Delete group "%1$@"</source>
            <translation>刪除分組「%1$@」</translation>
        </message>
        <message>
            <source>Clear unpinned history</source>
            <translation>清除未置頂記錄</translation>
        </message>
        <message>
            <source>Extract image text (OCR)</source>
            <translation>擷取圖片文字（OCR）</translation>
        </message>
        <message>
            <source>Translate this content</source>
            <translation>翻譯此內容</translation>
        </message>
        <message>
            <source>Remove from top</source>
            <translation>取消置頂</translation>
        </message>
        <message>
            <source>Pinned record</source>
            <translation>置頂記錄</translation>
        </message>
        <message>
            <source>Move to group</source>
            <translation>移動到分組</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>刪除</translation>
        </message>
        <message>
            <source>No clipboard record yet</source>
            <translation>尚無剪貼簿記錄</translation>
        </message>
        <message>
            <source>Copied text, links or screenshots will automatically appear here.</source>
            <translation>拷貝的文字、連結或截圖會自動出現在這裡。</translation>
        </message>
        <message>
            <source>No match found</source>
            <translation>找不到相符項目</translation>
        </message>
        <message>
            <source>Try changing the keywords, or switching the grouping and type filtering above.</source>
            <translation>試試更換關鍵字，或切換上方的分組與類型篩選。</translation>
        </message>
        <message>
            <source>Unpin (click outside to collapse automatically)</source>
            <translation>取消固定（按一下外部自動收合）</translation>
        </message>
        <message>
            <source>Fixed window (not automatically closed)</source>
            <translation>固定視窗（不自動關閉）</translation>
        </message>
        <message>
            <source>%1$@ items selected, %2$@ items in total</source>
            <translation>已選 %1$@ 項，共 %2$@ 項</translation>
        </message>
    </context>
</TS>
