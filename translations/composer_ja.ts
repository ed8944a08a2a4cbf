<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Turn off input translation</source>
            <translation>入力翻訳を閉じる</translation>
        </message>
        <message>
            <source>Rewriting…</source>
            <translation>書き直しています…</translation>
        </message>
        <message>
            <source>Back-translating to verify meaning...</source>
            <translation>意味を確認するため逆翻訳しています...</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>挿入</translation>
        </message>
        <message>
            <source>Retranslation</source>
            <translation>再翻訳</translation>
        </message>
        <message>
            <source>↩ Insert · 1-5 switch tone · Esc to close</source>
            <translation>↩ 挿入 · 1-5 でトーン切替 · Esc で閉じる</translation>
        </message>
        <message>
            <source>%1$@ %2$@</source>
            <translation>%1$@ %2$@</translation>
        </message>
        <message>
            <source>Unpin</source>
            <translation>固定を解除</translation>
        </message>
        <message>
            <source>Fixed input card</source>
            <translation>入力カードを固定</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗しました</translation>
        </message>
        <message>
            <source>Back translation verification</source>
            <translation>逆翻訳チェック</translation>
        </message>
        <message>
            <source>Back translation verification · %1$@</source>
            <translation>逆翻訳チェック · %1$@</translation>
        </message>
        <message>
            <source>Back translation is unavailable.</source>
            <translation>逆翻訳は利用できません。</translation>
        </message>
        <message>
            <source>Read the current input box...</source>
            <translation>現在の入力欄を読み取っています...</translation>
        </message>
        <message>
            <source>Please click into the input box in the original application and write the content, then click to enter the translation.</source>
            <translation>元のアプリの入力欄をクリックして内容を入力してから、入力翻訳をクリックしてください。</translation>
        </message>
        <message>
            <source>Translating input box content...</source>
            <translation>入力欄の内容を翻訳しています...</translation>
        </message>
        <message>
            <source>Replaced in place · Press Ctrl+Z to undo</source>
            <translation>その場で置き換えました · Ctrl+Z で取り消し</translation>
        </message>
        <message>
            <source>The content is already %1$@</source>
            <translation>内容はすでに%1$@です</translation>
        </message>
    </context>
</TS>
