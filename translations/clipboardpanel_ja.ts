<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro clipboard history</source>
            <translation>Veltora Pro クリップボード履歴</translation>
        </message>
        <message>
            <source>Create a new clipboard group</source>
            <translation>クリップボードグループを新規作成</translation>
        </message>
        <message>
            <source>Enter keyword search</source>
            <translation>キーワードを入力して検索</translation>
        </message>
        <message>
            <source>Clear search</source>
            <translation>検索をクリア</translation>
        </message>
        <message>
            <source>Filter types or clear unpinned records</source>
            <translation>種類で絞り込むか、固定していない記録を消去</translation>
        </message>
        <message>
            <source>Shortcut keys and settings</source>
            <translation>ショートカットキーと設定</translation>
        </message>
        <message>
            <source>Shortcut keys</source>
            <translation>ショートカットキー</translation>
        </message>
        <message>
            <source>Enter the group name, for example: Frequently Used Links</source>
            <translation>グループ名を入力（例：よく使うリンク）</translation>
        </message>
        <message>
            <source>Clipboard shortcut keys</source>
            <translation>クリップボードのショートカットキー</translation>
        </message>
        <message>
            <source>Select records up and down</source>
            <translation>上下で記録を選択</translation>
        </message>
        <message>
            <source>↩ / click</source>
            <translation>↩ / クリック</translation>
        </message>
        <message>
            <source>Paste into current app</source>
            <translation>現在のアプリに貼り付け</translation>
        </message>
        <message>
            <source>Ctrl+C</source>
            <translation>Ctrl+C</translation>
        </message>
        <message>
            <source>Copy to clipboard only</source>
            <translation>クリップボードにコピーのみ</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Translate the currently selected item</source>
            <translation>選択中の項目を翻訳</translation>
        </message>
        <message>
            <source>Ctrl+1 ~ 9</source>
            <translation>Ctrl+1 ~ 9</translation>
        </message>
        <message>
            <source>Toggle top grouping</source>
            <translation>上部のグループを切り替え</translation>
        </message>
        <message>
            <source>Ctrl+Backspace / Backspace</source>
            <translation>Ctrl+Backspace / Backspace</translation>
        </message>
        <message>
            <source>Delete selected records</source>
            <translation>選択した記録を削除</translation>
        </message>
        <message>
            <source>Close clipboard popup window</source>
            <translation>クリップボードのポップアップを閉じる</translation>
        </message>
        <message>
            <source>Delete group "%1$@"</source>
            <translation>グループ「%1$@」を削除</translation>
        </message>
        <message>
            <source>Clear unpinned history</source>
            <translation>固定していない履歴を消去</translation>
        </message>
        <message>
            <source>Extract image text (OCR)</source>
            <translation>画像の文字を抽出（OCR）</translation>
        </message>
        <message>
            <source>Translate this content</source>
            <translation>この内容を翻訳</translation>
        </message>
        <message>
            <source>Remove from top</source>
            <translation>固定を解除</translation>
        </message>
        <message>
            <source>Pinned record</source>
            <translation>記録を固定</translation>
        </message>
        <message>
            <source>Move to group</source>
            <translation>グループへ移動</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>No clipboard record yet</source>
            <translation>クリップボードの記録はまだありません</translation>
        </message>
        <message>
            <source>Copied text, links or screenshots will automatically appear here.</source>
            <translation>コピーしたテキスト、リンク、スクリーンショットはここに自動で表示されます。</translation>
        </message>
        <message>
            <source>No match found</source>
            <translation>一致する項目がありません</translation>
        </message>
        <message>
            <source>Try changing the keywords, or switching the grouping and type filtering above.</source>
            <translation>キーワードを変えるか、上のグループや種類の絞り込みを切り替えてみてください。</translation>
        </message>
        <message>
            <source>Unpin (click outside to collapse automatically)</source>
            <translation>固定を解除（外側をクリックすると自動で閉じます）</translation>
        </message>
        <message>
            <source>Fixed window (not automatically closed)</source>
            <translation>ウインドウを固定（自動で閉じない）</translation>
        </message>
        <message>
            <source>%1$@ items selected, %2$@ items in total</source>
            <translation>%1$@ 件選択、全 %2$@ 件</translation>
        </message>
    </context>
</TS>
