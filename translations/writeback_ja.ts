<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation is empty and has not been written.</source>
            <translation>翻訳が空のため、書き込んでいません。</translation>
        </message>
        <message>
            <source>The original text selection has been lost, please re-select the text and then replace it.</source>
            <translation>元のテキストの選択が失われました。テキストを選択し直してから置き換えてください。</translation>
        </message>
        <message>
            <source>The selection range is inconsistent with the original text and has not been written. Please reselect the text.</source>
            <translation>選択範囲が元のテキストと一致しないため、書き込んでいません。テキストを選択し直してください。</translation>
        </message>
        <message>
            <source>Keep original and insert</source>
            <translation>原文を残して挿入</translation>
        </message>
        <message>
            <source>This write has been sent, please check the original input box first and do not write again.</source>
            <translation>この書き込みは送信済みです。元の入力欄を確認し、再度書き込まないでください。</translation>
        </message>
        <message>
            <source>The original application has been closed and has not been written.</source>
            <translation>元のアプリケーションが終了したため、書き込んでいません。</translation>
        </message>
        <message>
            <source>Unable to verify the complete content of this input box, please copy the translation.</source>
            <translation>この入力欄の内容全体を確認できません。翻訳をコピーしてください。</translation>
        </message>
        <message>
            <source>This input contains an embedded image or attachment. Copy the translation to keep it.</source>
            <translation>この入力欄には埋め込みの画像または添付ファイルがあります。それを残すため、翻訳をコピーしてください。</translation>
        </message>
        <message>
            <source>The original input box is no longer active. Copy the translation or return to the original input and translate again.</source>
            <translation>元の入力欄はもうアクティブではありません。翻訳をコピーするか、元の入力欄に戻って翻訳し直してください。</translation>
        </message>
        <message>
            <source>The input content has changed, please select again or translate it before writing it back.</source>
            <translation>入力内容が変更されました。選択し直すか翻訳し直してから書き戻してください。</translation>
        </message>
        <message>
            <source>The original text selection has been changed, please re-select it and replace it.</source>
            <translation>元のテキストの選択が変更されました。選択し直してから置き換えてください。</translation>
        </message>
        <message>
            <source>The focus of the original input box cannot be restored and nothing is written.</source>
            <translation>元の入力欄のフォーカスを戻せないため、何も書き込んでいません。</translation>
        </message>
        <message>
            <source>Unable to restore original text selection, writing has been stopped to avoid turning replacement into append. Please reselect the text.</source>
            <translation>元のテキストの選択を戻せないため、置き換えが追加にならないよう書き込みを中止しました。テキストを選択し直してください。</translation>
        </message>
        <message>
            <source>Unable to prepare translation, not written.</source>
            <translation>翻訳を準備できないため、書き込んでいません。</translation>
        </message>
        <message>
            <source>The paste operation of the original application was not found and was not written. Please copy the translation and paste it manually.</source>
            <translation>元のアプリケーションの貼り付け操作が見つからないため、書き込んでいません。翻訳をコピーして手動で貼り付けてください。</translation>
        </message>
        <message>
            <source>The original application has not confirmed the paste operation. Please check the original input box and do not write repeatedly.</source>
            <translation>元のアプリケーションが貼り付けを確認していません。元の入力欄を確認し、繰り返し書き込まないでください。</translation>
        </message>
        <message>
            <source>The focus has changed after writing and the results cannot be verified.</source>
            <translation>書き込み後にフォーカスが変わったため、結果を確認できません。</translation>
        </message>
        <message>
            <source>The written content is inconsistent with expectations and the success is not confirmed. Please check the original input box and press Ctrl+Z to undo.</source>
            <translation>書き込まれた内容が想定と一致せず、成功を確認できません。元の入力欄を確認し、Ctrl+Z で取り消してください。</translation>
        </message>
    </context>
</TS>
